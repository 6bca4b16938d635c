#include "http/acThread.h"

#include <mutex>

namespace tidewatch {

using namespace win;

namespace {

constexpr const char* kThreadWindowClass = "TacThreadWindow";

// The process-wide lock guards only the dispatch window and the worker
// count. Never freed: a worker thread may end after the program's statics.
struct TDispatch {
  std::mutex lock;
  int workerCount = 0;
  HWND window = nullptr;
};

TDispatch& Dispatch() {
  static auto* dispatch = new TDispatch;
  return *dispatch;
}

thread_local TacEventThread* currentWorker = nullptr;

void RegisterThreadWindowClass() {
  const WNDPROC proc = MakeWndProc(&ThreadWindowProc);
  WNDCLASS existing;
  if (GetClassInfo(kThreadWindowClass, existing)) {
    if (existing.proc == proc) return;
    UnregisterClass(kThreadWindowClass);
  }
  RegisterClass(WNDCLASS{kThreadWindowClass, proc});
}

// Waits for a worker's thread to end; on the main thread it keeps answering
// the messages sent to it meanwhile, as a worker's Synchronize needs.
void WaitForWorkerThread(const TOSThread& thread) {
  if (!IsMainThread()) {
    thread.Wait(-1);
    return;
  }
  while (MsgWaitForMultipleObjects(&thread, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
    MSG msg;
    PeekMessage(msg, PM_NOREMOVE);
  }
}

}  // namespace

HWND ThreadDispatchWindow() {
  std::lock_guard lock(Dispatch().lock);
  return Dispatch().window;
}

LRESULT ThreadWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == ThreadCallMessage) {
    reinterpret_cast<TacEventThread*>(lParam)->RunPendingCall();
    return 0;
  }
  if (msg == ThreadWindowReleaseMessage) {
    TDispatch& dispatch = Dispatch();
    std::lock_guard lock(dispatch.lock);
    if (dispatch.workerCount == 0 && dispatch.window != nullptr) {
      DestroyWindow(dispatch.window);
      dispatch.window = nullptr;
    }
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TacEventThread::TacEventThread(TacCustomThread* owner) : owner_(owner) {
  TDispatch& dispatch = Dispatch();
  {
    std::lock_guard lock(dispatch.lock);
    if (dispatch.workerCount == 0 && dispatch.window == nullptr) {
      RegisterThreadWindowClass();
      dispatch.window = CreateWindowEx(0, kThreadWindowClass, "", 0, 0, 0, 0, 0);
    }
    ++dispatch.workerCount;
  }
  // The body is handed over at Resume, so an idle worker holds no reference
  // to itself.
  thread_ = TOSThread::CreateSuspended(nullptr);
}

TacEventThread::~TacEventThread() {
  TDispatch& dispatch = Dispatch();
  std::lock_guard lock(dispatch.lock);
  if (--dispatch.workerCount == 0 && dispatch.window != nullptr) {
    PostMessage(dispatch.window, ThreadWindowReleaseMessage, 0, 0);
  }
}

TacEventThread* TacEventThread::Current() {
  return currentWorker;
}

void TacEventThread::Resume() {
  auto priority = thread_->GetPriority();
  thread_ = TOSThread::CreateSuspended([self = shared_from_this()] { return self->ThreadProc(); });
  thread_->SetPriority(priority);
  thread_->Resume();
}

std::uint32_t TacEventThread::ThreadProc() {
  currentWorker = this;
  // An exception that escapes with HandleExceptions off ends the run like
  // any other end: Running clears and the finish dispatcher still runs.
  try {
    RunStep();
  } catch (...) {
  }
  running_ = false;
  try {
    Synchronize([this] { FinishDispatcher(); });
  } catch (...) {
  }
  currentWorker = nullptr;
  return 0;
}

void TacEventThread::RunStep() {
  if (!OnExecute || stopped_) return;
  if (!handleExceptions_) {
    OnExecute();
    return;
  }
  try {
    OnExecute();
  } catch (...) {
    if (OnException) {
      Synchronize([this] {
        if (OnException && !OwnerDestroying()) OnException();
      });
    }
  }
}

void TacEventThread::FinishDispatcher() {
  const bool waitThread = owner_->WaitThread;
  if (OnFinish && !OwnerDestroying()) {
    if (owner_->HandleExceptions) {
      try {
        OnFinish(owner_);
      } catch (...) {
        if (OnException && !OwnerDestroying()) OnException();
      }
    } else {
      OnFinish(owner_);
    }
  }
  if (waitThread) finished_ = true;
}

void TacEventThread::Synchronize(const TacThreadMethod& method) {
  if (stopped_) return;
  pending_ = method;
  captured_ = nullptr;
  SendMessage(ThreadDispatchWindow(), ThreadCallMessage, 0, reinterpret_cast<LPARAM>(this));
  pending_ = nullptr;
  if (captured_ && !handleExceptions_) std::rethrow_exception(std::exchange(captured_, nullptr));
  captured_ = nullptr;
}

bool TacEventThread::OwnerDestroying() const {
  return owner_->IsDestroying() || (owner_->Owner() != nullptr && owner_->Owner()->IsDestroying());
}

void TacEventThread::RunPendingCall() {
  // A stopped worker's owner may be gone; so its calls are dropped unseen.
  if (stopped_ || OwnerDestroying() || !pending_) return;
  dispatching_ = true;
  try {
    pending_();
  } catch (...) {
    captured_ = std::current_exception();
  }
  dispatching_ = false;
}

TacCustomThread::TacCustomThread(TComponent* owner)
    : TacComponent(owner), current_(std::make_shared<TacEventThread>(this)) {}

TacCustomThread::~TacCustomThread() {
  if (current_->Running()) Stop();
  Release(std::move(current_), true);
  // Workers let go of earlier may still be running; no handler of theirs
  // runs any more, so each ends on its own and is waited for here. A worker
  // whose call is being answered right now is waiting for this very thread.
  for (auto& weak : released_) {
    if (auto worker = weak.lock()) {
      worker->stopped_ = true;
      worker->stopRequested_ = true;
      if (worker->dispatching_ || worker->thread_->Suspended()) continue;
      auto thread = worker->thread_;
      worker.reset();
      WaitForWorkerThread(*thread);
    }
  }
  DispatchPendingMessages();
}

std::shared_ptr<TacEventThread> TacCustomThread::Clone(const TacEventThread& worker) {
  auto clone = std::make_shared<TacEventThread>(this);
  clone->finished_ = true;
  clone->thread_->SetPriority(
      ThreadPriorityToWindows(ThreadPriorityFromWindows(worker.thread_->GetPriority())));
  clone->OnFinish = worker.OnFinish;
  clone->OnExecute = worker.OnExecute;
  clone->OnException = worker.OnException;
  return clone;
}

void TacCustomThread::Release(std::shared_ptr<TacEventThread> worker, bool stop) {
  if (stop) {
    worker->stopped_ = true;
    worker->stopRequested_ = true;
  }
  std::erase_if(released_, [](const auto& weak) { return weak.expired(); });
  if (!worker->thread_->Suspended()) released_.push_back(worker);
}

void TacCustomThread::Start() {
  Stop();
  auto worker = current_;
  worker->finished_ = false;
  worker->handleExceptions_ = HandleExceptions;
  worker->running_ = true;
  worker->Resume();
  if (!WaitThread) return;
  while (!current_->finished_ && !ApplicationTerminating()) PumpMessages(true);
  // A run the wait gave up on stays the current one, so it still counts as
  // running and a Stop can end it.
  if (current_ == worker && worker->finished_) {
    current_ = Clone(*worker);
    Release(std::move(worker), false);
  }
}

void TacCustomThread::Synchronize(const TacThreadMethod& method) {
  TacEventThread* worker = TacEventThread::Current();
  (worker != nullptr ? worker : current_.get())->Synchronize(method);
}

void TacCustomThread::Synchronize(TacThreadProcedure procedure, void* data, int argument) {
  Synchronize([procedure, data, argument] { procedure(data, argument); });
}

void TacCustomThread::Stop() {
  auto stopped = std::exchange(current_, nullptr);
  current_ = Clone(*stopped);
  Release(std::move(stopped), true);
}

bool TacCustomThread::Running() const {
  return current_->Running();
}

TThreadPriority TacCustomThread::Priority() const {
  return ThreadPriorityFromWindows(current_->thread_->GetPriority());
}

void TacCustomThread::SetPriority(TThreadPriority priority) {
  current_->thread_->SetPriority(ThreadPriorityToWindows(priority));
}

void TacCustomThread::SetOnExecute(TEvent<> handler) {
  current_->OnExecute = std::move(handler);
}
void TacCustomThread::SetOnException(TEvent<> handler) {
  current_->OnException = std::move(handler);
}
void TacCustomThread::SetOnFinish(TEvent<TacCustomThread*> handler) {
  current_->OnFinish = std::move(handler);
}

}  // namespace tidewatch
