/*
 * Emulates the Win32 window and message layer inside one process on plain threads. Windows,
 * classes, z-order, capture, foreground and toolkit hooks live in one TState behind one mutex.
 * Each thread that touches the layer gets its own TQueue of posted messages, sent messages and
 * timers, registered under its thread id. SendMessage calls the procedure directly on the window's
 * own thread; from any other thread it hands a TSentMessage to the owner's queue and waits.
 * PostMessage only queues and wakes. Procedures are ids into TWndProcTable, and the real on-screen
 * window is reached only through TWindowPeer callbacks run on the window's thread.
 */
#include "platform/win/Windows.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/win/RemoteWindows.h"

namespace tidewatch::win {

using TClock = std::chrono::steady_clock;

// Maps the integer ids carried by WNDPROC values to shared callables, so procedures can be stored,
// copied and compared as plain values.
class TWndProcTable {
 public:
  static TWndProcTable& Instance() {
    // Never freed: workers that outlive main may still look procedures up.
    static auto* table = new TWndProcTable;
    return *table;
  }

  // The same plain function always yields the same WNDPROC, so windows of one class share one
  // procedure value. Ids count up from 1.
  WNDPROC ForFunction(TWndProcFunction function) {
    std::lock_guard lock(mutex_);
    if (auto found = byFunction_.find(function); found != byFunction_.end()) {
      return WNDPROC(found->second);
    }
    const auto id = ++lastId_;
    procs_[id] = std::make_shared<TWndProcCallable>(function);
    byFunction_[function] = id;
    return WNDPROC(id);
  }

  // Every call gets a fresh id, even for an equal callable. The entry stays until
  // FreeObjectWndProc removes it.
  WNDPROC Add(TWndProcCallable callable) {
    std::lock_guard lock(mutex_);
    const auto id = ++lastId_;
    procs_[id] = std::make_shared<TWndProcCallable>(std::move(callable));
    return WNDPROC(id);
  }

  // Unknown ids are ignored. A call already running keeps its callable alive through the shared
  // pointer that Find handed out.
  void Remove(WNDPROC proc) {
    std::lock_guard lock(mutex_);
    procs_.erase(proc.Id());
  }

  std::shared_ptr<TWndProcCallable> Find(WNDPROC proc) {
    std::lock_guard lock(mutex_);
    auto found = procs_.find(proc.Id());
    return found == procs_.end() ? nullptr : found->second;
  }

 private:
  std::mutex mutex_;
  std::uint32_t lastId_ = 0;
  std::unordered_map<std::uint32_t, std::shared_ptr<TWndProcCallable>> procs_;
  std::map<TWndProcFunction, std::uint32_t> byFunction_;
};

namespace {

struct TSentMessage;

// One periodic timer of a window. `due` is the next time it fires and moves forward each time the
// timer is taken from the queue.
struct TTimerEntry {
  HWND hwnd;
  std::uintptr_t id;
  std::chrono::milliseconds interval;
  TClock::time_point due;
};

struct TQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<TSentMessage>> sent;
  std::vector<TTimerEntry> timers;
  bool quit = false;
  // Set by Wake and by waitables, so a sleeping GetMessage or MsgWaitForMultipleObjects rechecks
  // even when nothing was queued.
  bool woken = false;
  // The main thread's queue also calls the toolkit's wakeMainThread hook on every wake.
  bool isMain = false;
};

struct TSentMessage {
  MSG msg;
  // Run in place of the window's procedure: work on the window's real
  // counterpart, which only the window's own thread may touch.
  std::function<void()> call;
  LRESULT result = 0;
  bool done = false;  // guarded by the sender's queue
  // The queue whose condition variable the sender waits on; Complete signals through it.
  std::shared_ptr<TQueue> sender;
};

struct TWindow {
  std::string className;
  std::string title;
  WNDPROC proc;
  // The creating thread. Only it may destroy the window or set timers on it, and messages sent
  // from other threads run there.
  std::thread::id thread;
  // Besides the caller's bits, holds WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE as the window's shown
  // state, kept up by ChangeState.
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;
  // Callbacks into the real window, copied out under the state lock and run on the window's
  // thread.
  TWindowPeer peer;
};

struct TState {
  std::mutex mutex;
  std::map<std::string, WNDCLASS> classes;
  std::unordered_map<std::uintptr_t, std::shared_ptr<TWindow>> windows;
  std::vector<std::uintptr_t> zOrder;  // top-level windows, topmost first
  std::uintptr_t lastWindowId = 0x10000;
  std::map<std::thread::id, std::shared_ptr<TQueue>> queues;
  std::map<std::string, UINT> registeredMessages;
  UINT lastRegisteredMessage = 0xC000;
  HWND capture = nullptr;
  HWND foreground = nullptr;
  POINT cursor;
  TToolkitHooks hooks;
};

TState& State() {
  // Never freed, so threads still running after main returns can keep using it.
  static auto* state = new TState;
  return *state;
}

// Initialized during static initialization, so it holds the id of the thread that runs this file's
// static initializers, which is taken as the main thread.
const std::thread::id mainThreadId = std::this_thread::get_id();
std::atomic<bool> terminating{false};

std::uintptr_t IdOf(HWND hwnd) {
  return reinterpret_cast<std::uintptr_t>(hwnd);
}
HWND HandleOf(std::uintptr_t id) {
  return reinterpret_cast<HWND>(id);
}

std::shared_ptr<TWindow> FindWindowRecord(HWND hwnd) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto found = state.windows.find(IdOf(hwnd));
  return found == state.windows.end() ? nullptr : found->second;
}

std::shared_ptr<TQueue> QueueOf(std::thread::id thread) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto found = state.queues.find(thread);
  return found == state.queues.end() ? nullptr : found->second;
}

// Writes the result under the sender's queue lock and wakes every waiter on it. SendAndWait checks
// `done` under the same lock, so the wake cannot slip between its check and its wait.
void Complete(const std::shared_ptr<TSentMessage>& sent, LRESULT result) {
  std::lock_guard lock(sent->sender->mutex);
  sent->result = result;
  sent->done = true;
  sent->sender->changed.notify_all();
}

// A thread's queue lives as long as the thread; messages sent to a thread
// that ends unanswered return 0 to their senders.
struct TQueueHolder {
  std::shared_ptr<TQueue> queue;
  // Unregisters the queue first, so later lookups no longer find it. Then it answers every message
  // still pending with 0, so no sender waits forever.
  ~TQueueHolder() {
    if (!queue) return;
    {
      auto& state = State();
      std::lock_guard lock(state.mutex);
      state.queues.erase(std::this_thread::get_id());
    }
    std::deque<std::shared_ptr<TSentMessage>> pending;
    {
      std::lock_guard lock(queue->mutex);
      pending.swap(queue->sent);
    }
    for (auto& sent : pending) Complete(sent, 0);
  }
};

TQueue& MyQueue() {
  // Made on the first call in each thread and registered under that thread's id; the thread_local
  // holder unregisters it when the thread ends.
  thread_local TQueueHolder holder;
  if (!holder.queue) {
    holder.queue = std::make_shared<TQueue>();
    holder.queue->isMain = std::this_thread::get_id() == mainThreadId;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.queues[std::this_thread::get_id()] = holder.queue;
  }
  return *holder.queue;
}

// Returns the registered shared pointer, so a sent message can keep the sender's queue alive
// through its `sender` field.
std::shared_ptr<TQueue> MySharedQueue() {
  MyQueue();
  return QueueOf(std::this_thread::get_id());
}

// The flag and the notify happen under the queue's lock. For the main queue, the hook is copied
// out of the state lock before it is called, so a hook that posts or takes locks does not run
// under that lock.
void Wake(TQueue& queue) {
  {
    std::lock_guard lock(queue.mutex);
    queue.woken = true;
    queue.changed.notify_all();
  }
  if (queue.isMain) {
    std::function<void()> wakeMain;
    {
      auto& state = State();
      std::lock_guard lock(state.mutex);
      wakeMain = state.hooks.wakeMainThread;
    }
    if (wakeMain) wakeMain();
  }
}

// Runs the messages other threads sent to this one, oldest first.
void DispatchSentMessages() {
  TQueue& queue = MyQueue();
  for (;;) {
    std::shared_ptr<TSentMessage> sent;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.sent.empty()) return;
      sent = queue.sent.front();
      queue.sent.pop_front();
    }
    // Each message is taken out under the lock but run without it, so the procedure may itself
    // send or post to this thread. If the window has been destroyed meanwhile, the answer is 0.
    LRESULT result = 0;
    try {
      if (auto window = FindWindowRecord(sent->msg.hwnd)) {
        if (sent->call) {
          sent->call();
        } else {
          result = CallWindowProc(window->proc, sent->msg.hwnd, sent->msg.message, sent->msg.wParam,
                                  sent->msg.lParam);
        }
      }
    } catch (...) {
      // The sender is answered with 0 before the exception leaves, so it is not left waiting.
      Complete(sent, 0);
      throw;
    }
    Complete(sent, result);
  }
}

// The next posted message, WM_QUIT or due timer; timers due after `cutoff`
// wait for a later pass. Caller holds the queue's lock.
std::optional<MSG> TakePosted(TQueue& queue, bool remove, TClock::time_point cutoff) {
  // Precedence is posted messages first, then a pending quit, then the timer due earliest no later
  // than the cutoff. Without `remove`, the same message comes back on the next call.
  if (!queue.posted.empty()) {
    MSG msg = queue.posted.front();
    if (remove) queue.posted.pop_front();
    return msg;
  }
  if (queue.quit) {
    if (remove) queue.quit = false;
    return MSG{nullptr, WM_QUIT, 0, 0};
  }
  TTimerEntry* earliest = nullptr;
  for (auto& timer : queue.timers) {
    if (timer.due <= cutoff && (earliest == nullptr || timer.due < earliest->due)) {
      earliest = &timer;
    }
  }
  if (earliest == nullptr) return std::nullopt;
  // A taken timer is rescheduled from now, not from its old due time, so a late timer fires once
  // rather than catching up. Example: interval 100 ms, due at t=0 and taken at t=250, gives a next
  // due time of 350.
  if (remove) earliest->due = TClock::now() + earliest->interval;
  return MSG{earliest->hwnd, WM_TIMER, earliest->id, 0};
}

std::optional<TClock::time_point> NextTimerDue(const TQueue& queue) {
  std::optional<TClock::time_point> next;
  for (const auto& timer : queue.timers) {
    if (!next || timer.due < *next) next = timer.due;
  }
  return next;
}

// Only the kinds in the mask count: sent messages for QS_SENDMESSAGE, posted messages or a quit
// for QS_POSTMESSAGE, and a timer already due for QS_TIMER.
bool HasInput(const TQueue& queue, DWORD mask) {
  if ((mask & QS_SENDMESSAGE) && !queue.sent.empty()) return true;
  if ((mask & QS_POSTMESSAGE) && (!queue.posted.empty() || queue.quit)) return true;
  if (mask & QS_TIMER) {
    auto next = NextTimerDue(queue);
    if (next && *next <= TClock::now()) return true;
  }
  return false;
}

std::vector<HWND> TopLevelWindows() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::vector<HWND> result;
  for (auto id : state.zOrder) result.push_back(HandleOf(id));
  return result;
}

void MoveToTop(HWND hwnd) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto& order = state.zOrder;
  // A handle not in the z-order, such as a destroyed window, is left out.
  auto found = std::find(order.begin(), order.end(), IdOf(hwnd));
  if (found == order.end()) return;
  order.erase(found);
  order.insert(order.begin(), IdOf(hwnd));
}

// Fixed metrics for every index except the screen size; unknown indexes give 0.
int ClassicMetric(int index) {
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYSMCAPTION:
      return 16;
    case SM_CXSMSIZE:
      return 12;
    case SM_CYSMSIZE:
      return 15;
    default:
      return 0;
  }
}

// Each byte is cast to unsigned char before tolower, since passing a negative char value is
// undefined.
std::string Lowercase(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

WNDPROC MakeWndProc(TWndProcFunction function) {
  return TWndProcTable::Instance().ForFunction(function);
}

WNDPROC MakeObjectWndProc(TWndProcCallable callable) {
  return TWndProcTable::Instance().Add(std::move(callable));
}

void FreeObjectWndProc(WNDPROC proc) {
  TWndProcTable::Instance().Remove(proc);
}

// A freed or unknown procedure answers 0 without calling anything. The shared pointer keeps the
// callable alive for the whole call, even if another thread frees it meanwhile.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto callable = TWndProcTable::Instance().Find(proc);
  if (!callable) return 0;
  return (*callable)(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Stores the title under the state lock, then refreshes the published titles and tells the
    // peer, both outside the lock. A null text pointer stores an empty title, which withdraws it
    // from other processes.
    case WM_SETTEXT: {
      auto window = FindWindowRecord(hwnd);
      if (!window) return 0;
      const char* text = reinterpret_cast<const char*>(lParam);
      std::function<void(const std::string&)> titleChanged;
      std::string title = text != nullptr ? text : "";
      {
        std::lock_guard lock(State().mutex);
        window->title = title;
        titleChanged = window->peer.titleChanged;
      }
      PublishWindowTitle(hwnd);
      if (titleChanged) titleChanged(title);
      return 1;
    }
    case WM_GETTEXTLENGTH: {
      auto window = FindWindowRecord(hwnd);
      if (!window) return 0;
      std::lock_guard lock(State().mutex);
      return static_cast<LRESULT>(window->title.size());
    }
    case WM_GETTEXT: {
      auto window = FindWindowRecord(hwnd);
      char* buffer = reinterpret_cast<char*>(lParam);
      if (!window || buffer == nullptr || wParam == 0) return 0;
      std::lock_guard lock(State().mutex);
      // wParam is the buffer size including the terminator, so at most wParam - 1 bytes are
      // copied. Example: title "Tide" with wParam 3 copies "Ti" and returns 2.
      const std::size_t length = std::min<std::size_t>(window->title.size(), wParam - 1);
      std::memcpy(buffer, window->title.data(), length);
      buffer[length] = '\0';
      return static_cast<LRESULT>(length);
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // Only the upper 12 bits of the command are compared.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // SC_CLOSE goes through WM_CLOSE, so the window's procedure can handle it; the default
          // handling destroys the window.
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_SHOWMAXIMIZED);
          break;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    case WM_QUERYENDSESSION:
      return 1;
    default:
      return 0;
  }
}

int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN || index == SM_CYSCREEN) {
    std::function<int(int)> screen;
    {
      std::lock_guard lock(State().mutex);
      screen = State().hooks.screenMetric;
    }
    if (screen) return screen(index);
    return index == SM_CXSCREEN ? 1024 : 768;
  }
  return ClassicMetric(index);
}

// A class name that is already registered keeps its first record, and the call returns false.
bool RegisterClass(const WNDCLASS& windowClass) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.classes.emplace(windowClass.className, windowClass).second;
}

bool UnregisterClass(const std::string& className) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.classes.erase(className) > 0;
}

bool GetClassInfo(const std::string& className, WNDCLASS& windowClass) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto found = state.classes.find(className);
  if (found == state.classes.end()) return false;
  windowClass = found->second;
  return true;
}

// Registers the calling thread's queue first, since the new window belongs to this thread. The
// window starts hidden and topmost. WM_CREATE is sent with no lock held, and an answer of -1
// destroys the window and returns nullptr. Only after that is the title published and, if
// WS_VISIBLE was asked for, the window shown through ShowWindow.
HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& title,
                    DWORD style, int x, int y, int width, int height) {
  MyQueue();
  auto& state = State();
  HWND hwnd;
  {
    std::lock_guard lock(state.mutex);
    auto found = state.classes.find(className);
    if (found == state.classes.end()) return nullptr;
    auto window = std::make_shared<TWindow>();
    window->className = className;
    window->title = title;
    window->proc = found->second.proc;
    window->thread = std::this_thread::get_id();
    // WS_VISIBLE is cleared here so that the ShowWindow call below sees a hidden window and sends
    // WM_SHOWWINDOW.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->rect = RECT{x, y, x + width, y + height};
    const auto id = ++state.lastWindowId;
    state.windows[id] = window;
    state.zOrder.insert(state.zOrder.begin(), id);
    hwnd = HandleOf(id);
  }
  if (SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  PublishWindowTitle(hwnd);
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

bool DestroyWindow(HWND hwnd) {
  auto window = FindWindowRecord(hwnd);
  // Only the owning thread may destroy the window. The procedure gets WM_DESTROY and WM_NCDESTROY
  // while the record still exists. Then the record, its z-order entry, capture and foreground are
  // cleared, the title is withdrawn, and this thread's timers for the window are dropped.
  if (!window || window->thread != std::this_thread::get_id()) return false;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    state.windows.erase(IdOf(hwnd));
    std::erase(state.zOrder, IdOf(hwnd));
    if (state.capture == hwnd) state.capture = nullptr;
    if (state.foreground == hwnd) state.foreground = nullptr;
  }
  WithdrawWindowTitle(hwnd);
  TQueue& queue = MyQueue();
  std::lock_guard lock(queue.mutex);
  std::erase_if(queue.timers, [hwnd](const TTimerEntry& timer) { return timer.hwnd == hwnd; });
  return true;
}

bool IsWindow(HWND hwnd) {
  // Handles made by FindRemoteWindow count as windows too.
  return FindWindowRecord(hwnd) != nullptr || IsRemoteWindow(hwnd);
}

std::thread::id GetWindowThreadId(HWND hwnd) {
  auto window = FindWindowRecord(hwnd);
  return window ? window->thread : std::thread::id();
}

std::string GetClassName(HWND hwnd) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return {};
  std::lock_guard lock(State().mutex);
  return window->className;
}

WNDPROC GetWindowProc(HWND hwnd) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return {};
  std::lock_guard lock(State().mutex);
  return window->proc;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return {};
  std::lock_guard lock(State().mutex);
  return std::exchange(window->proc, proc);
}

DWORD GetWindowLong(HWND hwnd, int index) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return 0;
  std::lock_guard lock(State().mutex);
  // Indexes other than GWL_EXSTYLE and GWL_STYLE read 0.
  return index == GWL_EXSTYLE ? window->exStyle : index == GWL_STYLE ? window->style : 0;
}

DWORD SetWindowLong(HWND hwnd, int index, DWORD value) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return 0;
  std::lock_guard lock(State().mutex);
  if (index == GWL_EXSTYLE) return std::exchange(window->exStyle, value);
  if (index == GWL_STYLE) return std::exchange(window->style, value);
  return 0;
}

namespace {

// Hands a sent message to another thread's queue and waits for its answer.
LRESULT SendAndWait(TQueue& target, const std::shared_ptr<TSentMessage>& sent) {
  // The sender is set before the message is queued, since the target may complete it as soon as it
  // sees it.
  sent->sender = MySharedQueue();
  {
    std::lock_guard lock(target.mutex);
    target.sent.push_back(sent);
  }
  Wake(target);
  // While waiting, this thread answers what others send it, so two threads
  // sending to each other do not lock up.
  TQueue& mine = *sent->sender;
  for (;;) {
    std::unique_lock lock(mine.mutex);
    if (sent->done) return sent->result;
    if (!mine.sent.empty()) {
      lock.unlock();
      DispatchSentMessages();
      continue;
    }
    // The predicate rechecks both conditions under the lock, so a completion or a new sent message
    // signalled between the checks is not lost.
    mine.changed.wait(lock, [&] { return sent->done || !mine.sent.empty(); });
  }
}

// Runs `work` on the window's thread, waiting for it, as a sent message is.
void OnWindowThread(HWND hwnd, const std::function<void()>& work) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return;
  // On the window's own thread, or when its thread has no queue any more, the work runs right
  // here.
  auto target = window->thread == std::this_thread::get_id() ? nullptr : QueueOf(window->thread);
  if (!target) {
    work();
    return;
  }
  auto sent = std::make_shared<TSentMessage>();
  // A WM_NULL carrying `call`: DispatchSentMessages runs `call` in place of the procedure, but
  // only if the window still exists.
  sent->msg = MSG{hwnd, WM_NULL, 0, 0};
  sent->call = work;
  SendAndWait(*target, sent);
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Sends to each top-level window in z-order, one after another, and answers 0.
  if (hwnd == HWND_BROADCAST) {
    for (HWND each : TopLevelWindows()) SendMessage(each, msg, wParam, lParam);
    return 0;
  }
  auto window = FindWindowRecord(hwnd);
  if (!window) return 0;
  // On the same thread, the procedure is read under the state lock and called directly, with no
  // queue involved.
  if (window->thread == std::this_thread::get_id()) {
    WNDPROC proc;
    {
      std::lock_guard lock(State().mutex);
      proc = window->proc;
    }
    return CallWindowProc(proc, hwnd, msg, wParam, lParam);
  }
  auto target = QueueOf(window->thread);
  // The owning thread has ended: the answer is 0.
  if (!target) return 0;
  auto sent = std::make_shared<TSentMessage>();
  sent->msg = MSG{hwnd, msg, wParam, lParam};
  return SendAndWait(*target, sent);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND each : TopLevelWindows()) PostMessage(each, msg, wParam, lParam);
    return true;
  }
  // A null window posts a thread message to the calling thread.
  if (hwnd == nullptr) return PostThreadMessage(std::this_thread::get_id(), msg, wParam, lParam);
  auto window = FindWindowRecord(hwnd);
  if (!window) return false;
  auto target = QueueOf(window->thread);
  if (!target) return false;
  {
    std::lock_guard lock(target->mutex);
    target->posted.push_back(MSG{hwnd, msg, wParam, lParam});
  }
  Wake(*target);
  return true;
}

bool PostThreadMessage(std::thread::id thread, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Posting to oneself creates this thread's queue if needed; any other thread must already have
  // one.
  if (thread == std::this_thread::get_id()) MyQueue();
  auto target = QueueOf(thread);
  if (!target) return false;
  {
    std::lock_guard lock(target->mutex);
    target->posted.push_back(MSG{nullptr, msg, wParam, lParam});
  }
  Wake(*target);
  return true;
}

// The exit code is dropped. The flag makes GetMessage return WM_QUIT once the posted messages
// ahead of it are gone.
void PostQuitMessage(int) {
  TQueue& queue = MyQueue();
  {
    std::lock_guard lock(queue.mutex);
    queue.quit = true;
  }
  Wake(queue);
}

// Each pass runs sent messages, then takes a posted message, a quit or a due timer, and returns
// false only for WM_QUIT. Otherwise it clears `woken` and sleeps until a wake, a sent or posted
// message, or the next timer's due time.
bool GetMessage(MSG& msg) {
  TQueue& queue = MyQueue();
  for (;;) {
    DispatchSentMessages();
    std::unique_lock lock(queue.mutex);
    if (auto taken = TakePosted(queue, true, TClock::now())) {
      msg = *taken;
      return msg.message != WM_QUIT;
    }
    // A message sent while the lock was free is run before sleeping.
    if (!queue.sent.empty()) continue;
    queue.woken = false;
    auto ready = [&] { return queue.woken || !queue.sent.empty() || !queue.posted.empty(); };
    if (auto due = NextTimerDue(queue)) {
      queue.changed.wait_until(lock, *due, ready);
    } else {
      queue.changed.wait(lock, ready);
    }
  }
}

// Sent messages run even when nothing posted is found. Without PM_REMOVE the message stays queued,
// and a due timer is not rescheduled.
bool PeekMessage(MSG& msg, UINT removeFlags) {
  DispatchSentMessages();
  TQueue& queue = MyQueue();
  std::lock_guard lock(queue.mutex);
  auto taken = TakePosted(queue, (removeFlags & PM_REMOVE) != 0, TClock::now());
  if (!taken) return false;
  msg = *taken;
  return true;
}

LRESULT DispatchMessage(const MSG& msg) {
  // Thread messages have no window and are not dispatched; the caller handles them.
  if (msg.hwnd == nullptr) return 0;
  auto window = FindWindowRecord(msg.hwnd);
  if (!window) return 0;
  WNDPROC proc;
  {
    std::lock_guard lock(State().mutex);
    proc = window->proc;
  }
  return CallWindowProc(proc, msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Returns WAIT_OBJECT_0 when the object is signalled, the input result when input of the mask is
// waiting, and WAIT_TIMEOUT when the deadline passes. The waker registered on the object sets
// `woken`, so the wait below notices a signal.
DWORD MsgWaitForMultipleObjects(const TWaitable* object, DWORD milliseconds, DWORD wakeMask) {
  TQueue& queue = MyQueue();
  std::optional<TClock::time_point> deadline;
  if (milliseconds != INFINITE) deadline = TClock::now() + std::chrono::milliseconds(milliseconds);
  // With an object, waiting input gives WAIT_OBJECT_0 + 1; with no object, it gives WAIT_OBJECT_0.
  const DWORD inputResult = WAIT_OBJECT_0 + (object != nullptr ? 1 : 0);
  int waker = -1;
  if (object != nullptr) {
    waker = const_cast<TWaitable*>(object)->AddWaker([&queue] {
      std::lock_guard lock(queue.mutex);
      queue.woken = true;
      queue.changed.notify_all();
    });
  }
  DWORD result = WAIT_TIMEOUT;
  for (;;) {
    // The object is checked first, so when both are ready the object wins.
    if (object != nullptr && object->IsSignaled()) {
      result = WAIT_OBJECT_0;
      break;
    }
    std::unique_lock lock(queue.mutex);
    if (HasInput(queue, wakeMask)) {
      result = inputResult;
      break;
    }
    // A wake with nothing to report starts a new pass, which rechecks the object.
    if (queue.woken) {
      queue.woken = false;
      continue;
    }
    std::optional<TClock::time_point> until = deadline;
    if (wakeMask & QS_TIMER) {
      // When timers are in the mask, the wait also ends at the next timer's due time, so a timer
      // falling due is reported as input.
      if (auto due = NextTimerDue(queue); due && (!until || *due < *until)) until = due;
    }
    if (!until) {
      // Spurious wakeups just go round the loop and recheck.
      queue.changed.wait(lock);
    } else if (queue.changed.wait_until(lock, *until) == std::cv_status::timeout && deadline &&
               TClock::now() >= *deadline && !HasInput(queue, wakeMask)) {
      // Only a timeout past the caller's deadline, with no input waiting, ends with WAIT_TIMEOUT.
      // Waking early for a timer goes round again.
      break;
    }
  }
  // The waker is removed on every exit, since it refers to this thread's queue.
  if (waker >= 0) const_cast<TWaitable*>(object)->RemoveWaker(waker);
  return result;
}

// Allowed only on the window's thread. An existing timer with the same window and id is replaced,
// which restarts its period.
bool SetTimer(HWND hwnd, std::uintptr_t id, UINT milliseconds) {
  auto window = FindWindowRecord(hwnd);
  if (!window || window->thread != std::this_thread::get_id()) return false;
  // Windows' floor for timer periods; it also keeps a pass over the queue
  // from meeting the same timer twice.
  const auto interval = std::chrono::milliseconds(std::max<UINT>(milliseconds, 10));
  TQueue& queue = MyQueue();
  {
    std::lock_guard lock(queue.mutex);
    std::erase_if(queue.timers,
                  [&](const TTimerEntry& timer) { return timer.hwnd == hwnd && timer.id == id; });
    // Example: SetTimer(h, 1, 0) makes a timer that fires every 10 ms, first due 10 ms from now.
    queue.timers.push_back(TTimerEntry{hwnd, id, interval, TClock::now() + interval});
  }
  // Wakes a waiting loop so it recomputes its sleep from the new due time.
  Wake(queue);
  return true;
}

// Only the calling thread's timers are searched, so a call from another thread returns false.
bool KillTimer(HWND hwnd, std::uintptr_t id) {
  TQueue& queue = MyQueue();
  std::lock_guard lock(queue.mutex);
  return std::erase_if(queue.timers, [&](const TTimerEntry& timer) {
           return timer.hwnd == hwnd && timer.id == id;
         }) > 0;
}

// Names match regardless of case: "Foo" and "FOO" give the same number. A new name takes the next
// number, counting up from the first.
UINT RegisterWindowMessage(const std::string& name) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto [entry, added] =
      state.registeredMessages.emplace(Lowercase(name), state.lastRegisteredMessage);
  if (added) ++state.lastRegisteredMessage;
  return entry->second;
}

bool SetWindowText(HWND hwnd, const std::string& text) {
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::string GetWindowText(HWND hwnd) {
  // Remote handles answer from the stored title without asking the other process. Locally, the
  // length is read first and a buffer of length + 1 is passed. The text is then cut to what
  // WM_GETTEXT copied, and a negative answer gives an empty string.
  if (IsRemoteWindow(hwnd)) return RemoteWindowTitle(hwnd);
  const auto length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto copied =
      SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
  return text;
}

// Searches top-level windows topmost first, so with duplicate titles the topmost one wins. The
// title must match exactly, and an empty class name matches any class.
HWND FindLocalWindow(const std::string& className, const std::string& title) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  for (auto id : state.zOrder) {
    const auto& window = *state.windows.at(id);
    if (window.title == title && (className.empty() || window.className == className)) {
      return HandleOf(id);
    }
  }
  return nullptr;
}

std::vector<std::string> LocalTopLevelTitles() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::vector<std::string> titles;
  for (auto id : state.zOrder) {
    if (!state.windows.at(id)->title.empty()) titles.push_back(state.windows.at(id)->title);
  }
  return titles;
}

HWND FindWindow(const std::string& className, const std::string& title) {
  if (HWND local = FindLocalWindow(className, title)) return local;
  // A remote lookup needs a title and no class name, since only titles are published.
  if (!className.empty() || title.empty()) return nullptr;
  return FindRemoteWindow(title);
}

namespace {

void SetStyleBits(HWND hwnd, DWORD set, DWORD clear) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return;
  std::lock_guard lock(State().mutex);
  window->style = (window->style & ~clear) | set;
}

}  // namespace

namespace {

// Minimized takes precedence over maximized when both bits are set.
WPARAM SizeKind(DWORD style) {
  if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// Moves the window to `style`'s shown and sized state and tells its
// procedure: WM_SHOWWINDOW before the real window changes, WM_SIZE after.
void ChangeState(HWND hwnd, DWORD before, DWORD after, const std::function<void()>& realize) {
  // Only the three state bits come from `after`; every other style bit keeps its current value.
  SetStyleBits(hwnd, after & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE),
               ~after & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE));
  const bool wasVisible = (before & WS_VISIBLE) != 0;
  const bool isVisible = (after & WS_VISIBLE) != 0;
  // WM_SHOWWINDOW is sent only when visibility changes, with wParam 1 for shown and 0 for hidden.
  if (isVisible != wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, isVisible ? 1 : 0, 0);
  if (realize) OnWindowThread(hwnd, realize);
  if (SizeKind(before) != SizeKind(after)) SendMessage(hwnd, WM_SIZE, SizeKind(after), 0);
}

TWindowPeer PeerOf(HWND hwnd) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return {};
  std::lock_guard lock(State().mutex);
  return window->peer;
}

}  // namespace

void SetWindowPeer(HWND hwnd, TWindowPeer peer) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return;
  std::lock_guard lock(State().mutex);
  window->peer = std::move(peer);
}

// Records a change the desktop has already made, so no realize callback runs and only the
// procedure is told. When both are reported, minimized wins over maximized.
void WindowChangedByDesktop(HWND hwnd, bool visible, bool minimized, bool maximized) {
  const DWORD before = GetWindowLong(hwnd, GWL_STYLE);
  DWORD after = before & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  if (visible) after |= WS_VISIBLE;
  if (minimized) {
    after |= WS_MINIMIZE;
  } else if (maximized) {
    after |= WS_MAXIMIZE;
  }
  if (after != before) ChangeState(hwnd, before, after, nullptr);
}

bool RedrawWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  if (const auto repaint = PeerOf(hwnd).repaint) OnWindowThread(hwnd, repaint);
  return true;
}

bool IsThemeActive() {
  return false;
}

// Every command except SW_HIDE makes the window visible. SW_HIDE clears only visibility, so a
// minimized or maximized state is kept for the next show, and other commands such as SW_SHOW keep
// the current size kind. Returns whether the window was visible before.
bool ShowWindow(HWND hwnd, int command) {
  if (IsRemoteWindow(hwnd)) return RemoteShowWindow(hwnd, command);
  const DWORD before = GetWindowLong(hwnd, GWL_STYLE);
  DWORD after = before | WS_VISIBLE;
  switch (command) {
    case SW_HIDE:
      after = before & ~WS_VISIBLE;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      after &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      after = (after | WS_MINIMIZE) & ~WS_MAXIMIZE;
      break;
    case SW_SHOWMAXIMIZED:
      after = (after | WS_MAXIMIZE) & ~WS_MINIMIZE;
      break;
    default:
      break;
  }
  const auto show = PeerOf(hwnd).show;
  // The peer's show callback gets the raw command on the window's thread, between WM_SHOWWINDOW
  // and WM_SIZE. The lambda refers to locals here, and OnWindowThread waits until it has run.
  ChangeState(hwnd, before, after, show ? std::function<void()>([&] { show(command); }) : nullptr);
  return (before & WS_VISIBLE) != 0;
}

bool IsWindowVisible(HWND hwnd) {
  return (GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool IsIconic(HWND hwnd) {
  if (IsRemoteWindow(hwnd)) return RemoteIsIconic(hwnd);
  return (GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0;
}

bool IsZoomed(HWND hwnd) {
  return (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

bool BringWindowToTop(HWND hwnd) {
  if (IsRemoteWindow(hwnd)) return RemoteBringWindowToTop(hwnd);
  if (!FindWindowRecord(hwnd)) return false;
  MoveToTop(hwnd);
  if (const auto raise = PeerOf(hwnd).raise) OnWindowThread(hwnd, raise);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, 0);
  return true;
}

// The peer's activate callback runs on every call, but activation messages are sent only when the
// foreground changes: first WA_INACTIVE to the old window, then WA_ACTIVE to the new one.
bool SetForegroundWindow(HWND hwnd) {
  if (IsRemoteWindow(hwnd)) return RemoteSetForegroundWindow(hwnd);
  if (!FindWindowRecord(hwnd)) return false;
  HWND previous;
  {
    std::lock_guard lock(State().mutex);
    previous = std::exchange(State().foreground, hwnd);
  }
  MoveToTop(hwnd);
  if (const auto activate = PeerOf(hwnd).activate) OnWindowThread(hwnd, activate);
  if (previous != hwnd) {
    if (previous != nullptr) SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
  }
  return true;
}

HWND GetForegroundWindow() {
  std::lock_guard lock(State().mutex);
  return State().foreground;
}

bool GetWindowRect(HWND hwnd, RECT& rect) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return false;
  std::lock_guard lock(State().mutex);
  rect = window->rect;
  return true;
}

// Width and height are stored as right and bottom edges: x 10 with width 100 gives right 110.
bool MoveWindow(HWND hwnd, int x, int y, int width, int height) {
  auto window = FindWindowRecord(hwnd);
  if (!window) return false;
  {
    std::lock_guard lock(State().mutex);
    window->rect = RECT{x, y, x + width, y + height};
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, 0);
  return true;
}

// The window losing capture is told, with the new holder in lParam; setting the same window again
// sends nothing.
HWND SetCapture(HWND hwnd) {
  HWND previous;
  {
    std::lock_guard lock(State().mutex);
    previous = std::exchange(State().capture, hwnd);
  }
  if (previous != nullptr && previous != hwnd) {
    SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return previous;
}

bool ReleaseCapture() {
  HWND previous;
  {
    std::lock_guard lock(State().mutex);
    previous = std::exchange(State().capture, nullptr);
  }
  if (previous != nullptr) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND GetCapture() {
  std::lock_guard lock(State().mutex);
  return State().capture;
}

// Starts from the last position set here; the hook, when present, overwrites it with the real
// pointer position.
bool GetCursorPos(POINT& point) {
  std::function<bool(POINT&)> hook;
  {
    std::lock_guard lock(State().mutex);
    hook = State().hooks.getCursorPos;
    point = State().cursor;
  }
  return hook ? hook(point) : true;
}

// The position is stored even when a hook also moves the real pointer.
bool SetCursorPos(int x, int y) {
  std::function<bool(int, int)> hook;
  {
    std::lock_guard lock(State().mutex);
    hook = State().hooks.setCursorPos;
    State().cursor = POINT{x, y};
  }
  return hook ? hook(x, y) : true;
}

bool IsMainThread() {
  return std::this_thread::get_id() == mainThreadId;
}

// Runs only what is ready at entry: timers due after the cutoff wait, so a timer rescheduled
// during this loop cannot fire again in the same call. A WM_QUIT on the main thread marks the
// application as terminating and stops the loop.
void DispatchPendingMessages() {
  const auto cutoff = TClock::now();
  TQueue& queue = MyQueue();
  for (;;) {
    DispatchSentMessages();
    std::optional<MSG> msg;
    {
      std::lock_guard lock(queue.mutex);
      msg = TakePosted(queue, true, cutoff);
    }
    if (!msg) return;
    if (msg->message == WM_QUIT) {
      if (queue.isMain) SetApplicationTerminating();
      return;
    }
    DispatchMessage(*msg);
  }
}

// With the toolkit's pump, any waiting happens in the toolkit's event loop; without one, a wait
// blocks on this thread's queue until any input arrives. In both cases the pending messages are
// dispatched afterwards.
void PumpMessages(bool wait) {
  std::function<void(bool)> pump;
  {
    std::lock_guard lock(State().mutex);
    pump = State().hooks.pump;
  }
  if (pump) {
    pump(wait);
  } else if (wait) {
    MsgWaitForMultipleObjects(nullptr, INFINITE, QS_ALLINPUT);
  }
  DispatchPendingMessages();
}

bool ApplicationTerminating() {
  return terminating.load();
}
void SetApplicationTerminating() {
  terminating = true;
}

void SetToolkitHooks(TToolkitHooks hooks) {
  std::lock_guard lock(State().mutex);
  State().hooks = std::move(hooks);
}

// Milliseconds until the main thread's earliest timer, clamped to 0 for overdue ones; -1 when
// there is no queue or no timer. Example: a timer due in 37.6 ms gives 37, since duration_cast
// truncates.
int MainThreadTimerDueIn() {
  auto queue = QueueOf(mainThreadId);
  if (!queue) return -1;
  std::lock_guard lock(queue->mutex);
  auto next = NextTimerDue(*queue);
  if (!next) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*next - TClock::now());
  return static_cast<int>(std::max<long long>(left.count(), 0));
}

}  // namespace tidewatch::win
