/*
 * Tests TacOnlyOne, which lets one running copy hold a name tied to the application title and
 * tells a later copy with that title about it. TRunningCopy spawns WINDOW_PEER in instance mode
 * and reads its lines through a pipe. It prints "ready" once it holds the name and shows its
 * window, and "activated" when it is switched to; the copy is killed when the object is destroyed.
 * OnlyOneTest sets the application title and builds a guard as window loading would. It counts
 * OnAlreadyExist events and notes whether the first copy's window was minimised when the event
 * fired.
 */
#include "desktop/acOnlyOne.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "app/Application.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/Windows.h"

using namespace tidewatch;
using namespace tidewatch::win;

extern char** environ;

namespace {

// A running copy in another process of the test suite: it holds the name
// `title` and shows a window with that title.
class TRunningCopy {
 public:
  explicit TRunningCopy(const std::string& title) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The strings live in locals because argv needs writable char pointers that stay valid until
    // posix_spawn returns.
    std::string program = WINDOW_PEER, mode = "--instance", name = title;
    char* argv[] = {program.data(), mode.data(), name.data(), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
  }
  ~TRunningCopy() { Kill(); }

  std::string ReadLine() {
    char line[64] = "";
    // End of file gives an empty string, and a line longer than 63 characters comes back in
    // pieces.
    if (std::fgets(line, sizeof line, output_) == nullptr) return "";
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  void Kill() {
    // A pid_ of zero marks a copy that has already been killed, so the destructor after an
    // explicit Kill does nothing.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    std::fclose(output_);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  FILE* output_ = nullptr;
};

class OnlyOneTest : public testing::Test {
 protected:
  ~OnlyOneTest() override { Application->SetTitle(previousTitle_); }

  // A guard on a window being loaded, as the main window's is.
  std::unique_ptr<TacOnlyOne> Guard(const std::string& title, bool switchToPrevious = true) {
    Application->SetTitle(title);
    auto guard = std::make_unique<TacOnlyOne>(nullptr);
    // With CloseSecond off, finding the first copy does not terminate the test process, as the
    // first test checks.
    guard->CloseSecond = false;
    guard->SwitchToPrevious = switchToPrevious;
    guard->OnAlreadyExist = [this](TObject*) {
      ++events;
      // This is read inside the event so the test can tell that the event fires before the first
      // copy's window is restored.
      iconicAtEvent = IsIconic(FindRemoteWindow(Application->Title()));
    };
    // The check runs at EndLoading, so the guard has made its decision by the time Guard returns.
    guard->BeginLoading();
    guard->EndLoading();
    return guard;
  }

  // The process ID keeps this title apart from other test runs on the same machine.
  const std::string title = "Tidewatch guard " + std::to_string(::getpid());
  const std::string previousTitle_ = Application->Title();
  int events = 0;
  bool iconicAtEvent = false;
};

TEST_F(OnlyOneTest, ASecondCopyTellsThenRestoresAndActivatesTheFirstCopysWindow) {
  TRunningCopy first(title);
  ASSERT_EQ(first.ReadLine(), "ready");
  HWND window = FindRemoteWindow(title);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_MINIMIZE);

  auto guard = Guard(title);
  EXPECT_TRUE(guard->AnotherInstanceRunning());
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(iconicAtEvent);  // told first, then switched
  EXPECT_FALSE(IsIconic(window));
  EXPECT_EQ(first.ReadLine(), "activated");
  // This copy's own application window no longer answers to the title.
  EXPECT_EQ(GetWindowText(Application->Handle()), "");
  EXPECT_FALSE(Application->Terminated());  // CloseSecond is off
}

TEST_F(OnlyOneTest, WithoutSwitchToPreviousTheFirstCopysWindowIsLeftAlone) {
  TRunningCopy first(title);
  ASSERT_EQ(first.ReadLine(), "ready");
  HWND window = FindRemoteWindow(title);
  ShowWindow(window, SW_MINIMIZE);
  auto guard = Guard(title, false);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(IsIconic(window));
}

TEST_F(OnlyOneTest, CopiesWithDifferentTitlesDoNotSeeEachOther) {
  TRunningCopy other(title + " other");
  ASSERT_EQ(other.ReadLine(), "ready");
  auto guard = Guard(title);
  EXPECT_FALSE(guard->AnotherInstanceRunning());
  EXPECT_EQ(events, 0);
  // The name is now this copy's: another guard of the same title sees it.
  auto second = Guard(title);
  EXPECT_EQ(events, 1);
}

TEST_F(OnlyOneTest, TheNameIsFreeAgainOnceTheFirstCopyIsKilledOrItsGuardGoes) {
  TRunningCopy first(title);
  ASSERT_EQ(first.ReadLine(), "ready");
  // Killing the first copy frees the name, and so does destroying a guard, so neither rebuilt
  // guard raises an event.
  first.Kill();
  auto guard = Guard(title);
  EXPECT_EQ(events, 0);
  guard.reset();
  guard = Guard(title);
  EXPECT_EQ(events, 0);
}

}  // namespace
