#include <gtest/gtest.h>

#include <QWidget>

#include "app/Application.h"
#include "app/Forms.h"
#include "app/SysUtils.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "support/Fakes.h"

TEST(Application, AnErrorEscapingAHandlerIsShownWithTheTitleAsCaption) {
  struct Case {
    std::string message;
    std::string shown;
  };
  const Case cases[] = {
      {"Unable to write to /x/ReadState.ini", "Unable to write to /x/ReadState.ini."},
      {"Done.", "Done."},
      {"Is it (", "Is it ("},                     // "(" sorts before "."
      {"数据文件没有找到", "数据文件没有找到."},  // a multi-byte character sorts after it
      {"", ""},
  };
  for (const Case& c : cases) {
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
  Application->OnException = {};
  EXPECT_EQ(seen, "boom");
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(Application, TheApplicationWindowBringsAMinimisedMainFormForward) {
  TForm form(nullptr);
  Application->SetMainForm(&form);
  form.Show();
  form.Widget()->showMinimized();
  ASSERT_TRUE(form.Widget()->isMinimized());
  ShowWindow(Application->Handle(), SW_MINIMIZE);
  ShowWindow(Application->Handle(), SW_RESTORE);
  EXPECT_FALSE(form.Widget()->isMinimized());
  form.Widget()->showMinimized();
  BringWindowToTop(Application->Handle());
  EXPECT_FALSE(form.Widget()->isMinimized());
  // Hidden, as in the notification area, it stays hidden.
  form.Widget()->hide();
  SetForegroundWindow(Application->Handle());
  EXPECT_FALSE(form.Widget()->isVisible());
  Application->SetMainForm(nullptr);
}
