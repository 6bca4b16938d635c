#include "platform/thread/Thread.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>

namespace tidewatch {

bool TWaitable::IsSignaled() const {
  std::lock_guard lock(mutex_);
  return signaled_;
}

bool TWaitable::Wait(int milliseconds) const {
  std::unique_lock lock(mutex_);
  if (milliseconds < 0) {
    changed_.wait(lock, [this] { return signaled_; });
    return true;
  }
  return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return signaled_; });
}

int TWaitable::AddWaker(std::function<void()> waker) {
  std::unique_lock lock(mutex_);
  if (signaled_) {
    lock.unlock();
    waker();
    return -1;
  }
  wakers_.emplace_back(++nextWakerId_, std::move(waker));
  return nextWakerId_;
}

void TWaitable::RemoveWaker(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(wakers_, [id](const auto& entry) { return entry.first == id; });
}

void TWaitable::Signal() {
  std::lock_guard lock(mutex_);
  signaled_ = true;
  // Wakers run under the lock so RemoveWaker never returns while one of
  // them is still running.
  for (auto& entry : wakers_) entry.second();
  wakers_.clear();
  changed_.notify_all();
}

std::shared_ptr<TOSThread> TOSThread::CreateSuspended(std::function<std::uint32_t()> body) {
  return std::shared_ptr<TOSThread>(new TOSThread(std::move(body)));
}

TOSThread::~TOSThread() = default;

void TOSThread::Resume() {
  if (!suspended_.exchange(false)) return;
  std::lock_guard lock(idMutex_);
  // The thread holds its own object so the handle may go first.
  std::thread thread([self = shared_from_this(), body = std::move(body_)]() mutable {
    self->tid_ = static_cast<int>(::gettid());
    self->ApplyPriority();
    self->exitCode_ = body();
    // What the body holds goes before anyone waiting is told the thread ended.
    body = nullptr;
    self->Signal();
  });
  id_ = thread.get_id();
  thread.detach();
}

std::thread::id TOSThread::Id() const {
  std::lock_guard lock(idMutex_);
  return id_;
}

void TOSThread::SetPriority(int priority) {
  priority_ = priority;
  if (tid_.load() != 0 && !IsSignaled()) ApplyPriority();
}

// Idle is the scheduler's idle class; the rest are nice values. Raising a
// thread above normal needs privileges the program usually lacks; then the
// thread stays where it was.
void TOSThread::ApplyPriority() {
  const int tid = tid_.load();
  const int priority = priority_.load();
  sched_param param{};
  param.sched_priority = 0;
  ::sched_setscheduler(tid, priority == THREAD_PRIORITY_IDLE ? SCHED_IDLE : SCHED_OTHER, &param);
  int nice = 0;
  switch (priority) {
    case THREAD_PRIORITY_LOWEST:
      nice = 10;
      break;
    case THREAD_PRIORITY_BELOW_NORMAL:
      nice = 5;
      break;
    case THREAD_PRIORITY_ABOVE_NORMAL:
      nice = -5;
      break;
    case THREAD_PRIORITY_HIGHEST:
      nice = -10;
      break;
    case THREAD_PRIORITY_TIME_CRITICAL:
      nice = -20;
      break;
    default:
      nice = 0;
      break;
  }
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}

namespace {
constexpr std::array<int, 7> kPriorityValues = {
    THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,       THREAD_PRIORITY_BELOW_NORMAL,
    THREAD_PRIORITY_NORMAL,       THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
    THREAD_PRIORITY_TIME_CRITICAL};
}  // namespace

int ThreadPriorityToWindows(TThreadPriority priority) {
  return kPriorityValues.at(priority);
}

TThreadPriority ThreadPriorityFromWindows(int value) {
  auto found = std::find(kPriorityValues.begin(), kPriorityValues.end(), value);
  if (found == kPriorityValues.end()) return tpNormal;
  return static_cast<TThreadPriority>(found - kPriorityValues.begin());
}

}  // namespace tidewatch
