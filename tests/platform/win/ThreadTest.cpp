/*
 * Checks the thread wrapper. Each priority survives ThreadPriorityToWindows and back, and an
 * unknown number reads as normal. A thread made suspended runs only after Resume, and a priority
 * set while it waits puts it under SCHED_IDLE.
 */
#include "platform/thread/Thread.h"

#include <gtest/gtest.h>
#include <sched.h>

using namespace tidewatch;

TEST(OSThread, PriorityReadsBackAsSetAndIdleRunsInTheIdleClass) {
  for (TThreadPriority priority :
       {tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical}) {
    EXPECT_EQ(ThreadPriorityFromWindows(ThreadPriorityToWindows(priority)), priority);
  }
  EXPECT_EQ(ThreadPriorityFromWindows(7), tpNormal);

  int policy = -1;
  auto thread = TOSThread::CreateSuspended([&] {
    policy = sched_getscheduler(0);
    return 5u;
  });
  thread->SetPriority(THREAD_PRIORITY_IDLE);
  EXPECT_TRUE(thread->Suspended());
  // Wait(0) returns at once, false while the thread has not run.
  EXPECT_FALSE(thread->Wait(0));
  thread->Resume();
  ASSERT_TRUE(thread->Wait(10000));
  EXPECT_EQ(policy, SCHED_IDLE);
  EXPECT_EQ(thread->GetPriority(), THREAD_PRIORITY_IDLE);
  EXPECT_EQ(thread->ExitCode(), 5u);
}
