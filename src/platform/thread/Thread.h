#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tidewatch {

// Operating-system threads as the program's units expect them: created
// suspended, resumed once, with a priority that can be set before or while
// they run, and a handle others can wait on.

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// Thread priority levels in the values the Windows scheduler uses; the layer
// maps them to Linux scheduling classes and nice values.
constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// An object that turns signalled once and stays so; waiters are woken
// through callbacks so a message wait can watch it alongside its queue.
class TWaitable {
 public:
  virtual ~TWaitable() = default;
  bool IsSignaled() const;
  // Blocks until signalled or `milliseconds` pass (negative: no limit).
  bool Wait(int milliseconds) const;
  // `waker` runs once when the object becomes signalled (at once if it is).
  int AddWaker(std::function<void()> waker);
  void RemoveWaker(int id);

 protected:
  void Signal();

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool signaled_ = false;
  int nextWakerId_ = 0;
  std::vector<std::pair<int, std::function<void()>>> wakers_;
};

// One OS thread. It does not exist until Resume; the object may be freed
// while the thread still runs, which then ends on its own.
class TOSThread : public TWaitable, public std::enable_shared_from_this<TOSThread> {
 public:
  static std::shared_ptr<TOSThread> CreateSuspended(std::function<std::uint32_t()> body);
  ~TOSThread() override;

  void Resume();
  bool Suspended() const { return suspended_; }
  // The priority in the Windows scale; it stays as set even where the system
  // refused to raise the thread.
  void SetPriority(int priority);
  int GetPriority() const { return priority_.load(); }
  std::uint32_t ExitCode() const { return exitCode_.load(); }
  std::thread::id Id() const;

 private:
  explicit TOSThread(std::function<std::uint32_t()> body) : body_(std::move(body)) {}
  void ApplyPriority();

  std::function<std::uint32_t()> body_;
  std::atomic<bool> suspended_{true};
  std::atomic<int> priority_{THREAD_PRIORITY_NORMAL};
  std::atomic<std::uint32_t> exitCode_{0};
  std::atomic<int> tid_{0};
  mutable std::mutex idMutex_;
  std::thread::id id_;
};

int ThreadPriorityToWindows(TThreadPriority priority);
// A value not in the table reads as tpNormal.
TThreadPriority ThreadPriorityFromWindows(int value);

}  // namespace tidewatch
