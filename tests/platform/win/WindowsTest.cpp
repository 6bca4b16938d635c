/*
 * Tests the message-window layer in one process and across processes. It covers window procedures
 * as comparable values, hooks that chain, cross-thread sends served while the owning thread waits,
 * timers, broadcasts, show state, focus and capture. The WindowLayer fixture points the global log
 * at its own record and registers a logging class. On teardown it destroys every window it made
 * and drains pending messages before clearing the log. TPeer runs the peer program over pipes, so
 * named mutexes and remote windows can be checked from another process.
 */
#include "platform/win/Windows.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/win/NamedMutex.h"

using namespace tidewatch;
using namespace tidewatch::win;

// environ is passed to posix_spawn so the peer inherits this process's environment.
extern char** environ;

namespace {

// What a window procedure saw, for the tests' windows.
struct TLog {
  // Every message the logging procedure receives, in order; threads holds the thread that ran each
  // one at the same index.
  std::vector<UINT> messages;
  std::vector<std::thread::id> threads;
};
// Null outside a WindowLayer test, so windows made elsewhere log nothing.
TLog* log = nullptr;

LRESULT LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (log != nullptr) {
    log->messages.push_back(msg);
    log->threads.push_back(std::this_thread::get_id());
  }
  // WM_USER answers twice its wParam, so a test can tell from the result which procedures handled
  // it.
  if (msg == WM_USER) return static_cast<LRESULT>(wParam * 2);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WindowLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    log = &seen;
    RegisterClass(WNDCLASS{"TestWindow", MakeWndProc(&LoggingProc)});
  }
  void TearDown() override {
    for (HWND hwnd : windows) DestroyWindow(hwnd);
    // Destroying can queue messages; draining them here leaves none for the next test's windows
    // and log.
    DispatchPendingMessages();
    log = nullptr;
  }
  HWND Create(const std::string& title = "") {
    // Each window is 10 by 10 at the origin with no styles, and is kept for TearDown to destroy.
    HWND hwnd = CreateWindowEx(0, "TestWindow", title, 0, 0, 0, 10, 10);
    windows.push_back(hwnd);
    return hwnd;
  }
  TLog seen;
  std::vector<HWND> windows;
};

TEST_F(WindowLayer, ProceduresAreValuesThatChainWhenSubclassed) {
  // Wrapping one function twice gives equal procedures, which lets the value SetWindowProc returns
  // be compared below.
  EXPECT_EQ(MakeWndProc(&LoggingProc), MakeWndProc(&LoggingProc));
  EXPECT_NE(MakeWndProc(&LoggingProc), MakeWndProc(&DefWindowProc));

  HWND hwnd = Create("caption");
  std::vector<std::string> order;
  WNDPROC previous;
  // previous is set by SetWindowProc below, before any message reaches the hook.
  WNDPROC hook = MakeObjectWndProc([&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    if (msg == WM_USER) order.push_back("hook");
    return CallWindowProc(previous, h, msg, w, l) + (msg == WM_USER ? 1 : 0);
  });
  // Two procedures made from callables are not equal, unlike two wraps of one function.
  EXPECT_NE(hook, MakeObjectWndProc([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; }));
  previous = SetWindowProc(hwnd, hook);
  EXPECT_EQ(previous, MakeWndProc(&LoggingProc));
  // The hook passes 20 on, LoggingProc returns 40, and the hook adds 1, giving 41.
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 20, 0), 41);
  EXPECT_EQ(order, std::vector<std::string>{"hook"});
  // Caption reads pass through the procedure, hooks included.
  EXPECT_EQ(GetWindowText(hwnd), "caption");
  SetWindowText(hwnd, "new caption");
  EXPECT_EQ(GetWindowText(hwnd), "new caption");
  // Restoring returns the hook, which can then be freed; without it the answer is back to 40.
  EXPECT_EQ(SetWindowProc(hwnd, previous), hook);
  FreeObjectWndProc(hook);
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 20, 0), 40);

  seen.messages.clear();
  ASSERT_TRUE(DestroyWindow(hwnd));
  // Destruction delivers just WM_DESTROY and then WM_NCDESTROY, and a later SendMessage to the
  // dead handle returns 0.
  EXPECT_EQ(seen.messages, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 1, 0), 0);
}

TEST_F(WindowLayer, CrossThreadSendIsServedWhileTheOwnerWaitsForSentMessages) {
  HWND hwnd = Create();
  // This posted message must stay queued: serving the sent one must not dispatch it.
  PostMessage(hwnd, WM_USER + 1, 0, 0);
  LRESULT answer = 0;
  auto worker = TOSThread::CreateSuspended([&] {
    answer = SendMessage(hwnd, WM_USER, 21, 0);
    return 0u;
  });
  worker->Resume();
  // The wait wakes for the sent message; PM_NOREMOVE answers it and leaves
  // the posted one where it is.
  while (MsgWaitForMultipleObjects(worker.get(), 10000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    PeekMessage(msg, PM_NOREMOVE);
  }
  ASSERT_TRUE(worker->Wait(10000));
  // LoggingProc doubled 21 into 42, and it ran on this thread, not on the worker.
  EXPECT_EQ(answer, 42);
  ASSERT_FALSE(seen.threads.empty());
  EXPECT_EQ(seen.threads.front(), std::this_thread::get_id());
  // The posted WM_USER + 1 never reached the procedure, and PM_REMOVE below still finds it.
  EXPECT_EQ(std::count(seen.messages.begin(), seen.messages.end(), WM_USER + 1), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(msg, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
}

TEST_F(WindowLayer, AnotherThreadShowingTheWindowDrivesItsRealWindowOnTheWindowsThread) {
  HWND hwnd = Create();
  std::vector<std::thread::id> peerThreads;
  auto record = [&] { peerThreads.push_back(std::this_thread::get_id()); };
  // Four of the peer's five hooks record the thread they run on; the worker's four calls must each
  // reach one, on this thread, which owns the window.
  SetWindowPeer(hwnd, TWindowPeer{[&](int) { record(); }, record, record, {}, record});
  auto worker = TOSThread::CreateSuspended([&] {
    ShowWindow(hwnd, SW_RESTORE);
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
    RedrawWindow(hwnd);
    return 0u;
  });
  worker->Resume();
  while (MsgWaitForMultipleObjects(worker.get(), 10000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    PeekMessage(msg, PM_NOREMOVE);
  }
  ASSERT_TRUE(worker->Wait(10000));
  EXPECT_EQ(peerThreads, std::vector<std::thread::id>(4, std::this_thread::get_id()));
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(WindowLayer, ASenderAnswersWhatIsSentToItWhileItWaits) {
  HWND mainWindow = Create();
  std::atomic<HWND> workerWindow{nullptr};
  std::atomic<bool> quit{false};
  auto worker = TOSThread::CreateSuspended([&] {
    WNDPROC proc = MakeObjectWndProc([&](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
      // Calls back into the main thread while the main thread waits on us.
      return msg == WM_USER ? SendMessage(mainWindow, WM_USER, w + 1, 0) : 0;
    });
    RegisterClass(WNDCLASS{"WorkerWindow", proc});
    // workerWindow is atomic because the main thread spins on it until the worker has made its
    // window.
    workerWindow = CreateWindowEx(0, "WorkerWindow", "", 0, 0, 0, 0, 0);
    MSG msg;
    while (!quit) {
      // Waking every 50 ms lets the loop see quit even when no message is sent.
      MsgWaitForMultipleObjects(nullptr, 50, QS_SENDMESSAGE);
      PeekMessage(msg, PM_NOREMOVE);
    }
    DestroyWindow(workerWindow);
    UnregisterClass("WorkerWindow");
    FreeObjectWndProc(proc);
    return 0u;
  });
  worker->Resume();
  while (workerWindow == nullptr) std::this_thread::yield();
  // 4 goes to the worker, which sends 5 back here; LoggingProc doubles that to 10 while this
  // thread waits, and the worker passes it back.
  EXPECT_EQ(SendMessage(workerWindow, WM_USER, 4, 0), 10);
  quit = true;
  ASSERT_TRUE(worker->Wait(10000));
}

TEST_F(WindowLayer, TimersPostUntilKilledAndQuitEndsTheLoop) {
  HWND hwnd = Create();
  // A timer with id 7 that fires every millisecond.
  ASSERT_TRUE(SetTimer(hwnd, 7, 1));
  int ticks = 0;
  MSG msg;
  while (GetMessage(msg)) {
    DispatchMessage(msg);
    // On the third tick the timer is killed and a quit is posted, so GetMessage then returns false
    // with WM_QUIT in msg.
    if (msg.message == WM_TIMER && msg.wParam == 7 && ++ticks == 3) {
      KillTimer(hwnd, 7);
      PostQuitMessage(0);
    }
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(ticks, 3);
  // The queue is empty afterwards: no tick came after the kill.
  EXPECT_FALSE(PeekMessage(msg, PM_REMOVE));
}

TEST_F(WindowLayer, BroadcastsReachEveryTopLevelWindowAndNamesGiveOneNumber) {
  Create();
  Create();
  const UINT message = RegisterWindowMessage("TaskbarCreated");
  // Registered messages start at 0xC000, and one name in any case gives one number.
  EXPECT_GE(message, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("taskbarcreated"), message);
  EXPECT_NE(RegisterWindowMessage("Other"), message);
  SendMessage(HWND_BROADCAST, message, 0, 0);
  PostMessage(HWND_BROADCAST, message, 1, 0);
  DispatchPendingMessages();
  // Both windows get the sent and the posted broadcast, so 2 times 2 gives 4.
  EXPECT_EQ(std::count(seen.messages.begin(), seen.messages.end(), message), 4);
}

TEST_F(WindowLayer, ShowStatesFindAndCapture) {
  HWND first = Create("Rodavia - Tidewatch");
  HWND second = Create("Rodavia - Tidewatch");
  // With two windows of one title, FindWindow returns the one on top: the later one, until first
  // is brought up.
  EXPECT_EQ(FindWindow("", "Rodavia - Tidewatch"), second);
  BringWindowToTop(first);
  EXPECT_EQ(FindWindow("", "Rodavia - Tidewatch"), first);
  // A class name that matches nothing gives null even when the title matches; an empty class name
  // matches any class.
  EXPECT_EQ(FindWindow("Nothing", "Rodavia - Tidewatch"), nullptr);

  seen.messages.clear();
  ShowWindow(first, SW_SHOW);
  ShowWindow(first, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(first));
  EXPECT_TRUE(IsWindowVisible(first));
  ShowWindow(first, SW_RESTORE);
  EXPECT_FALSE(IsIconic(first));
  ShowWindow(first, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(first));
  // Minimize and restore each send WM_SIZE; minimizing a shown window sends no second
  // WM_SHOWWINDOW.
  EXPECT_EQ(seen.messages, (std::vector<UINT>{WM_SHOWWINDOW, WM_SIZE, WM_SIZE, WM_SHOWWINDOW}));

  SetForegroundWindow(second);
  EXPECT_EQ(GetForegroundWindow(), second);
  // SetCapture returns the window that held capture before, null at first.
  EXPECT_EQ(SetCapture(first), nullptr);
  EXPECT_EQ(SetCapture(second), first);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CXSIZE), 18);
}

// A helper process whose standard input and output the test holds.
class TPeer {
 public:
  // The peer reads in and writes out. After spawning, each side closes the ends it does not use,
  // so each side sees end-of-file once the other closes.
  TPeer(const char* mode, const std::string& name) {
    int in[2], out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string nameCopy = name;
    char* argv[] = {const_cast<char*>(WINDOW_PEER), const_cast<char*>(mode), nameCopy.data(),
                    nullptr};
    EXPECT_EQ(posix_spawn(&pid_, WINDOW_PEER, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
  }
  ~TPeer() {
    ::close(toPeer_);
    ::close(fromPeer_);
    // SIGTERM ends the peer whatever it is doing, and waitpid waits until it is gone before the
    // test goes on.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::string ReadLine() {
    std::string line;
    char c;
    pollfd entry{fromPeer_, POLLIN, 0};
    while (::poll(&entry, 1, 10000) > 0 && ::read(fromPeer_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  void Tell(const char* text) { EXPECT_GT(::write(toPeer_, text, std::strlen(text)), 0); }

 private:
  pid_t pid_ = 0;
  int toPeer_ = -1;
  int fromPeer_ = -1;
};

TEST(NamedMutex, TheFirstHolderKeepsTheNameUntilItClosesOrEnds) {
  // The pid keeps the names of concurrent runs apart.
  const std::string name = "Rodavia - Tidewatch test " + std::to_string(::getpid());
  bool exists = true;
  HANDLE mine = CreateNamedMutex(name, exists);
  ASSERT_NE(mine, INVALID_HANDLE);
  EXPECT_FALSE(exists);
  // A second create in the same process is refused too, and sets exists.
  EXPECT_EQ(CreateNamedMutex(name, exists), INVALID_HANDLE);
  EXPECT_TRUE(exists);
  {
    TPeer peer("--mutex", name);
    // The peer's create fails while this process holds the name.
    EXPECT_EQ(peer.ReadLine(), "taken");
  }
  CloseHandle(mine);
  {
    TPeer peer("--mutex", name);
    EXPECT_EQ(peer.ReadLine(), "held");
    // Now the peer holds the name, and this process is refused.
    EXPECT_EQ(CreateNamedMutex(name, exists), INVALID_HANDLE);
    EXPECT_TRUE(exists);
  }
  // The peer was ended, which let the name go.
  mine = CreateNamedMutex(name, exists);
  EXPECT_NE(mine, INVALID_HANDLE);
  EXPECT_FALSE(exists);
  CloseHandle(mine);
  const std::string another = "Another title " + std::to_string(::getpid());
  HANDLE other = CreateNamedMutex(another, exists);
  EXPECT_NE(other, INVALID_HANDLE);
  CloseHandle(other);
  // The names are this run's own: their files go with it.
  for (const auto& used : {name, another}) std::remove(NamedObjectPath(used).c_str());
}

TEST(RemoteWindows, AnotherProcessWindowIsFoundByTitleAndRaised) {
  const std::string title = "Peer window " + std::to_string(::getpid());
  // No window has the title before the peer starts, so the window found later is the peer's.
  EXPECT_EQ(FindWindow("", title), nullptr);
  TPeer peer("--window", title);
  // The peer prints ready after its window exists, so FindWindow below cannot run ahead of its
  // creation.
  ASSERT_EQ(peer.ReadLine(), "ready");
  HWND remote = FindWindow("", title);
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(GetWindowText(remote), title);
  EXPECT_FALSE(IsIconic(remote));
  ShowWindow(remote, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(remote));
  ShowWindow(remote, SW_RESTORE);
  EXPECT_FALSE(IsIconic(remote));
  EXPECT_TRUE(BringWindowToTop(remote));
  EXPECT_TRUE(SetForegroundWindow(remote));
  // Raising the remote window makes the peer receive WM_ACTIVATE and print activated.
  EXPECT_EQ(peer.ReadLine(), "activated");
  EXPECT_EQ(FindWindow("", title + " nobody"), nullptr);
}

}  // namespace
