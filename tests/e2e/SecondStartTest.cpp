// A second start of the built program while, and after, a first copy runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/ProgramFixture.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/Windows.h"

using namespace tidewatch;
using namespace tidewatch::win;

namespace {

namespace fs = std::filesystem;

const std::string kTitle = "Rodavia - Tidewatch";

// The desktop's windows with exactly the program's title that are mapped.
int MappedMainWindows() {
  return std::atoi(
      Output("xwininfo -root -tree | grep -c '\"" + kTitle + "\": (' || true").c_str());
}

HWND FirstCopysWindow() {
  for (int i = 0; i < 100; ++i) {
    if (HWND window = FindRemoteWindow(kTitle)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

class SecondStartTest : public ProgramFixture {
 protected:
  // The first copy, started up in full.
  HWND StartFirstCopy() {
    Start();
    EXPECT_TRUE(WaitFor("tempContent.html"));
    WaitUntilIdle();
    return FirstCopysWindow();
  }

  // The user presses OK in the second copy's box: on a desktop with the
  // keyboard; offscreen with the close request that answers open boxes.
  void AnswerTheBox() {
    if (OnX11()) {
      const std::string box =
          Output("xdotool search --sync --onlyvisible --name '^提示$' | head -n 1");
      ASSERT_FALSE(box.empty());
      EXPECT_EQ(MappedMainWindows(), 1);
      Output("xdotool windowfocus --sync " + box.substr(0, box.size() - 1) + " key Return");
    } else {
      kill(another_, SIGTERM);
    }
  }
};

TEST_F(SecondStartTest, TellsRestoresTheFirstCopyAndEndsWithoutShowingItsWindow) {
  WriteBytes(folder / "ReadState.ini", "[1]\n0=1\n");
  HWND first = StartFirstCopy();
  ASSERT_NE(first, nullptr);
  ShowWindow(first, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(first));
  fs::remove(folder / "tempContent.html");

  StartAnother();
  WaitUntilIdle(another_);
  // The box waits for the user; the start-up has not gone past it.
  EXPECT_FALSE(fs::exists(folder / "tempContent.html"));
  EXPECT_TRUE(IsIconic(first));
  AnswerTheBox();
  EXPECT_EQ(WaitForExit(another_, 10), 0);

  EXPECT_FALSE(IsIconic(first));
  // Its start-up still ran in full, and it wrote no read marks.
  EXPECT_TRUE(fs::exists(folder / "tempContent.html"));
  EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), "[1]\n0=1\n");
  if (OnX11()) {
    EXPECT_EQ(MappedMainWindows(), 1);
  }
  EXPECT_EQ(FindRemoteWindow(kTitle), first);
  EXPECT_EQ(StopWith(SIGTERM), 0);
}

TEST_F(SecondStartTest, AStartAfterTheFirstCopyEndedOrWasKilledRunsNormally) {
  for (int signal : {SIGTERM, SIGKILL}) {
    ASSERT_NE(StartFirstCopy(), nullptr);
    kill(pid_, signal);
    EXPECT_EQ(WaitForExit(pid_, 15), signal == SIGTERM ? 0 : 128 + SIGKILL);
    fs::remove(folder / "tempContent.html");
    ASSERT_NE(StartFirstCopy(), nullptr) << signal;
    EXPECT_EQ(StopWith(SIGTERM), 0);
  }
}

}  // namespace
