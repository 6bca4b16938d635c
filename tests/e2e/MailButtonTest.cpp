// The mail buttons of the built program on a real desktop, with a stand-in
// for the desktop's mail composer that logs what it is handed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/ProgramFixture.h"

using namespace tidewatch;

namespace {

namespace fs = std::filesystem;

class MailButtonTest : public ProgramFixture {
 protected:
  MailButtonTest() {
    fs::create_directory(folder / "bin");
    // Each argument ends with a NUL, so the log holds them byte for byte.
    WriteBytes(folder / "bin/xdg-email",
               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"$0.log\"\n");
    fs::permissions(folder / "bin/xdg-email", fs::perms::owner_all);
    setenv("PATH", (folder / "bin:" + previousPath_).c_str(), 1);
  }
  ~MailButtonTest() override { setenv("PATH", previousPath_.c_str(), 1); }

  // Clicks a point of the main window's client area.
  static void Click(int x, int y) {
    const std::string window =
        Output("xdotool search --sync --onlyvisible --name '^Rodavia - Tidewatch$' | head -n 1");
    ASSERT_FALSE(window.empty());
    // The window's own frame: 4 pixels, and a 19-pixel caption.
    Output("xdotool mousemove --window " + window.substr(0, window.size() - 1) + " " +
           std::to_string(4 + x) + " " + std::to_string(23 + y) + " click 1");
  }

  std::string Logged() {
    for (int i = 0; i < 100 && !fs::exists(folder / "bin/xdg-email.log"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ReadBytes(folder / "bin/xdg-email.log");
  }

  const std::string previousPath_ = std::getenv("PATH");
};

TEST_F(MailButtonTest, FeedbackHandsTheComposerTheMailboxAndTheSubject) {
  if (!OnX11()) GTEST_SKIP() << "needs a desktop to click on";
  Start();
  ASSERT_TRUE(WaitFor("tempContent.html"));
  WaitUntilIdle();
  Click(515, 523);  // "反馈" in the bottom bar
  using namespace std::string_literals;
  EXPECT_EQ(Logged(),
            "--subject\0"s
            "Rodavia-Tidewatch v.98软件使用意见和反馈\0"s TIDEWATCH_FEEDBACK_MAIL "\0"s);
  EXPECT_EQ(StopWith(SIGTERM), 0);
}

}  // namespace
