#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "app/Events.h"
#include "app/acComponent.h"
#include "platform/thread/Thread.h"
#include "platform/win/Windows.h"

namespace tidewatch {

class TacCustomThread;

// Messages of the process-wide dispatch window.
constexpr win::UINT ThreadCallMessage = 0x8FFF;
constexpr win::UINT ThreadWindowReleaseMessage = 0x8FFE;

using TacThreadMethod = std::function<void()>;
using TacThreadProcedure = void (*)(void* data, int argument);

// One worker: an OS thread created suspended that runs OnExecute once and
// hands calls to the main thread through the dispatch window.
//
// Ownership is shared between the component and the worker's own thread, so
// a worker the component lets go of (stopped, or finished after a waited
// run) is freed when its thread ends; that replaces the self-disposing flag.
class TacEventThread : public TObject, public std::enable_shared_from_this<TacEventThread> {
 public:
  explicit TacEventThread(TacCustomThread* owner);
  ~TacEventThread() override;

  // The worker whose thread is the calling thread, or none.
  static TacEventThread* Current();

  bool Running() const { return running_.load(); }
  bool Finished() const { return finished_; }
  // Raised when the worker is stopped; a run handler may poll it.
  bool StopRequested() const { return stopRequested_.load(); }

  // Runs `method` on the main thread and returns when it has finished. An
  // exception it throws is thrown again here unless exceptions are handled.
  void Synchronize(const TacThreadMethod& method);

  TEvent<> OnExecute;
  TEvent<> OnException;
  TEvent<TacCustomThread*> OnFinish;

 private:
  friend class TacCustomThread;
  friend win::LRESULT ThreadWindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);

  void Resume();
  std::uint32_t ThreadProc();
  void RunStep();
  void FinishDispatcher();
  void RunPendingCall();
  bool OwnerDestroying() const;

  std::shared_ptr<TOSThread> thread_;
  std::atomic<bool> stopRequested_{false};
  // Set when the component has stopped the worker or is going: nothing of
  // its run reaches a handler after that. Read by the worker thread.
  std::atomic<bool> stopped_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> handleExceptions_{true};
  bool dispatching_ = false;  // main thread only
  bool finished_ = false;     // main thread only
  TacThreadMethod pending_;
  std::exception_ptr captured_;
  TacCustomThread* owner_;
};

// Runs a handler on a worker thread per run and lets it call methods on the
// main thread synchronously.
class TacCustomThread : public TacComponent {
 public:
  explicit TacCustomThread(TComponent* owner);
  ~TacCustomThread() override;

  virtual void Start();
  virtual void Synchronize(const TacThreadMethod& method);
  virtual void Synchronize(TacThreadProcedure procedure, void* data, int argument);
  void Stop();
  bool Running() const;

  TThreadPriority Priority() const;
  void SetPriority(TThreadPriority priority);
  bool WaitThread = false;
  bool HandleExceptions = true;

  void SetOnExecute(TEvent<> handler);
  void SetOnException(TEvent<> handler);
  void SetOnFinish(TEvent<TacCustomThread*> handler);

 private:
  std::shared_ptr<TacEventThread> Clone(const TacEventThread& worker);
  void Release(std::shared_ptr<TacEventThread> worker, bool stop);

  std::shared_ptr<TacEventThread> current_;
  // Workers let go of whose threads may still run; waited for at the end.
  std::vector<std::weak_ptr<TacEventThread>> released_;
};

// The dispatch window, while one exists (none once the last worker is gone
// and the release message has been handled).
win::HWND ThreadDispatchWindow();
win::LRESULT ThreadWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam,
                              win::LPARAM lParam);

}  // namespace tidewatch
