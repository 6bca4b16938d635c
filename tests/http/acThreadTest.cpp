/*
 * Exercises TacCustomThread: a worker runs OnExecute while the main thread either waits inside
 * Start, still dispatching its messages, or goes on and later receives the finish through its
 * queue. TTicker gives the main thread a timer window, so tests can show the wait keeps timers
 * firing and can act from a tick. Tests cover Synchronize back to the main thread, Stop during a
 * wait, exceptions under HandleExceptions, idle priority, and the dispatch window that goes with
 * the last component and returns with the next.
 */
#include "http/acThread.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace tidewatch;
using namespace tidewatch::win;

namespace {

// Spins the calling thread's queue until `done` holds, within a bound.
template <class F>
bool PumpUntil(F done) {
  // Each pass waits up to 20 ms for input, then dispatches what came; 20 s bounds the whole loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MsgWaitForMultipleObjects(nullptr, 20, QS_ALLINPUT);
    DispatchPendingMessages();
  }
  return true;
}

// A main-thread window whose timer counts ticks and may run a step.
struct TTicker {
  // Static because Proc is a plain function with no object; the constructor resets ticks for each
  // test and the destructor clears onTick so no stale step runs later.
  static inline std::atomic<int> ticks{0};
  static inline std::function<void(int)> onTick;
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
      const int tick = ++ticks;
      if (onTick) onTick(tick);
      return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  TTicker() {
    ticks = 0;
    RegisterClass(WNDCLASS{"Ticker", MakeWndProc(&Proc)});
    hwnd = CreateWindowEx(0, "Ticker", "", 0, 0, 0, 0, 0);
    // Timer 1 fires every 10 ms on the main thread.
    SetTimer(hwnd, 1, 10);
  }
  ~TTicker() {
    DestroyWindow(hwnd);
    onTick = nullptr;
  }
  HWND hwnd;
};

class ThreadComponent : public ::testing::Test {
 protected:
  void TearDown() override {
    delete thread;
    DispatchPendingMessages();
  }
  TacCustomThread* thread = new TacCustomThread(nullptr);
  std::vector<std::string> events;
};

TEST_F(ThreadComponent, AWaitedStartReturnsAfterTheFinishHandlerWhileTimersKeepFiring) {
  TTicker ticker;
  std::thread::id workerId;
  std::thread::id synchronizedOn;
  int procedureArgument = 0;
  thread->WaitThread = true;
  // The worker spins until three ticks, which come only while the main thread pumps inside Start,
  // then runs a closure and a procedure with data and argument through Synchronize; both must run
  // on the main thread before Start returns.
  thread->SetOnExecute([&] {
    workerId = std::this_thread::get_id();
    // The main thread is inside the wait: its timers must keep coming.
    while (TTicker::ticks < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    thread->Synchronize([&] { synchronizedOn = std::this_thread::get_id(); });
    thread->Synchronize([](void* data, int argument) { *static_cast<int*>(data) = argument; },
                        &procedureArgument, 17);
  });
  thread->SetOnFinish([&](TacCustomThread* sender) {
    EXPECT_EQ(sender, thread);
    EXPECT_FALSE(thread->Running());
    events.push_back("finish");
  });
  thread->Start();
  EXPECT_EQ(events, std::vector<std::string>{"finish"});
  EXPECT_NE(workerId, std::this_thread::get_id());
  EXPECT_EQ(synchronizedOn, std::this_thread::get_id());
  EXPECT_EQ(procedureArgument, 17);
  EXPECT_GE(TTicker::ticks, 3);
  EXPECT_FALSE(thread->Running());
}

TEST_F(ThreadComponent, StopDuringAWaitedStartEndsTheWaitAndSilencesTheRun) {
  TTicker ticker;
  std::atomic<bool> executing{false};
  std::atomic<bool> release{false};
  std::atomic<bool> synchronizedAfterStop{false};
  thread->WaitThread = true;
  thread->SetOnExecute([&] {
    executing = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Current() reaches the worker's own thread object; after Stop this Synchronize must not run
    // its closure.
    TacEventThread::Current()->Synchronize([&] { synchronizedAfterStop = true; });
  });
  thread->SetOnFinish([&](TacCustomThread*) { events.push_back("finish"); });
  TTicker::onTick = [&](int) {
    // Stops the run from a tick once the worker executes, so Start returns with the worker still
    // blocked on release.
    if (executing && thread->Running()) thread->Stop();
  };
  thread->Start();
  EXPECT_FALSE(thread->Running());
  release = true;
  // Destroying the component waits for the abandoned worker to end.
  delete thread;
  thread = nullptr;
  DispatchPendingMessages();
  EXPECT_FALSE(synchronizedAfterStop);
  EXPECT_TRUE(events.empty());
}

TEST_F(ThreadComponent, ExceptionsFollowHandleExceptions) {
  struct TCase {
    bool handleExceptions;
    bool executeThrows;
    std::vector<std::string> expected;
  };
  // With HandleExceptions the closure's exception is kept from the worker, which goes on, and an
  // exception from OnExecute calls OnException before finish; without it the closure's exception
  // reaches the worker's own catch.
  const TCase cases[] = {
      {true, false, {"synchronized threw", "after synchronize", "finish"}},
      {true, true, {"synchronized threw", "after synchronize", "exception", "finish"}},
      {false, false, {"synchronized threw", "caught on worker", "finish"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> seen;
    thread->HandleExceptions = c.handleExceptions;
    thread->WaitThread = true;
    thread->SetOnExecute([&] {
      try {
        thread->Synchronize([&] {
          seen.push_back("synchronized threw");
          throw std::runtime_error("boom");
        });
        seen.push_back("after synchronize");
      } catch (const std::runtime_error&) {
        seen.push_back("caught on worker");
      }
      if (c.executeThrows) throw std::runtime_error("execute");
    });
    thread->SetOnException([&] { seen.push_back("exception"); });
    thread->SetOnFinish([&](TacCustomThread*) { seen.push_back("finish"); });
    thread->Start();
    EXPECT_EQ(seen, c.expected) << c.handleExceptions << c.executeThrows;
  }
}

TEST_F(ThreadComponent, AnUnwaitedRunFinishesThroughTheQueueAndTheIdlePriorityHolds) {
  thread->SetPriority(tpIdle);
  EXPECT_EQ(thread->Priority(), tpIdle);
  int policy = -1;
  // sched_getscheduler(0) reads the calling worker's policy, so SCHED_IDLE shows tpIdle reached
  // the running thread.
  thread->SetOnExecute([&] { policy = sched_getscheduler(0); });
  thread->SetOnFinish([&](TacCustomThread*) { events.push_back("finish"); });
  thread->Start();
  // Without WaitThread the finish arrives through the queue, which must be pumped.
  EXPECT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(policy, SCHED_IDLE);
  EXPECT_EQ(thread->Priority(), tpIdle);
  thread->SetPriority(tpLower);
  EXPECT_EQ(thread->Priority(), tpLower);
}

TEST(ThreadDispatchWindow, GoesWithTheLastWorkerAndComesBackWithTheNext) {
  auto* first = new TacCustomThread(nullptr);
  HWND window = ThreadDispatchWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetClassName(window), "TacThreadWindow");
  first->WaitThread = true;
  first->Start();
  delete first;
  // The window goes with the last component only once the queue is pumped; a new component brings
  // a new window.
  EXPECT_TRUE(PumpUntil([] { return ThreadDispatchWindow() == nullptr; }));
  EXPECT_FALSE(IsWindow(window));
  auto* second = new TacCustomThread(nullptr);
  EXPECT_NE(ThreadDispatchWindow(), nullptr);
  delete second;
  DispatchPendingMessages();
  EXPECT_EQ(ThreadDispatchWindow(), nullptr);
}

}  // namespace
