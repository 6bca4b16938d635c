/*
 * Checks how Guarded reports exceptions: in an error box titled with the application title,
 * through OnException when that is set, or not at all for Abort.
 */
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/SysUtils.h"
#include "platform/win/MessageBox.h"
#include "support/Fakes.h"

using namespace tidewatch;
using namespace tidewatch::win;

TEST(Application, AnErrorEscapingAHandlerIsShownWithTheTitleAsCaption) {
  struct Case {
    std::string message;
    std::string shown;
  };
  // The cases show a full stop is added only when the last byte sorts after '.', so empty text
  // stays empty.
  const Case cases[] = {
      {"Unable to write to /x/ReadState.ini", "Unable to write to /x/ReadState.ini."},
      {"Done.", "Done."},
      {"Is it (", "Is it ("},                     // "(" sorts before "."
      {"数据文件没有找到", "数据文件没有找到."},  // a multi-byte character sorts after it
      {"", ""},
  };
  for (const Case& c : cases) {
    // A fresh fake for each case, so each case checks exactly one box.
    TFakeMessageBoxes boxes;
    Guarded(nullptr, [&] { throw Exception(c.message); });
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, c.shown);
    EXPECT_EQ(boxes.Calls[0].Caption, "Rodavia - Tidewatch");
    EXPECT_EQ(boxes.Calls[0].Flags, unsigned(MB_OK | MB_ICONERROR));
  }
}

TEST(Application, TheSilentAbortShowsNothing) {
  TFakeMessageBoxes boxes;
  Guarded(nullptr, [] { Abort(); });
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(Application, ErrorsGoToOnExceptionWhenAssigned) {
  TFakeMessageBoxes boxes;
  std::string seen;
  Application->OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
  Guarded(nullptr, [] { throw std::runtime_error("boom"); });
  // Cleared so later tests get the error box again.
  Application->OnException = {};
  EXPECT_EQ(seen, "boom");
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(Application, ItsHiddenWindowCarriesTheTitle) {
  const HWND window = Application->Handle();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(GetWindowText(window), Application->Title());
  Application->SetTitle("Renamed");
  EXPECT_EQ(GetWindowText(window), "Renamed");
  // Put back, since the first test expects this caption.
  Application->SetTitle("Rodavia - Tidewatch");
}
