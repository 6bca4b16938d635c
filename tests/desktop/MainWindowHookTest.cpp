/*
 * Checks that a hook component added to the main form sees its frame's messages and can change
 * their results. SawMessage searches the hook's Seen list for a message number, with or without a
 * given wParam.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "app/Forms.h"
#include "desktop/HookProbe.h"
#include "shell/uMainForm.h"
#include "support/Fakes.h"

using namespace tidewatch;
using namespace tidewatch::win;

namespace {

bool SawMessage(const THookProbe& hook, UINT msg, WPARAM wParam) {
  return std::find(hook.Seen.begin(), hook.Seen.end(), std::make_pair(msg, wParam)) !=
         hook.Seen.end();
}

bool SawMessage(const THookProbe& hook, UINT msg) {
  return std::any_of(hook.Seen.begin(), hook.Seen.end(),
                     [msg](const auto& seen) { return seen.first == msg; });
}

}  // namespace

TEST(MainWindowHook, SeesTheCaptionPressAndRepaintAndCanAnswerItsOwnHitCode) {
  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TfrmMain form(nullptr);
  form.Show();
  auto* hook = new THookProbe(&form, "hook");
  QWidget* window = form.Widget();
  // A point on the title bar, so the press is a non-client one.
  const QPoint onCaption(200, 12);

  QTest::mousePress(window, Qt::LeftButton, {}, onCaption);
  QTest::mouseRelease(window, Qt::LeftButton, {}, onCaption);
  EXPECT_TRUE(SawMessage(*hook, WM_NCHITTEST));
  EXPECT_TRUE(SawMessage(*hook, WM_NCLBUTTONDOWN, HTCAPTION));

  hook->Seen.clear();
  // Grabbing repaints the window, frame included, which is when the caption text is fetched.
  window->grab();
  EXPECT_TRUE(SawMessage(*hook, WM_NCPAINT));
  EXPECT_TRUE(SawMessage(*hook, WM_GETTEXT));

  constexpr LRESULT kOwnButton = 5734;
  // Rewriting the hit-test result after the form has answered makes the following button messages
  // carry the hook's code as their wParam.
  hook->After = [](TMessage& msg) {
    if (msg.Msg == WM_NCHITTEST && msg.Result == HTCAPTION) msg.Result = kOwnButton;
  };
  hook->Seen.clear();
  QTest::mousePress(window, Qt::LeftButton, {}, onCaption);
  QTest::mouseRelease(window, Qt::LeftButton, {}, onCaption);
  EXPECT_TRUE(SawMessage(*hook, WM_NCLBUTTONDOWN, kOwnButton));
  EXPECT_TRUE(SawMessage(*hook, WM_NCLBUTTONUP, kOwnButton));
}

TEST(MainWindowHook, DrawsIntoTheFrameAfterTheFormHasPaintedIt) {
  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TfrmMain form(nullptr);
  form.Show();
  auto* hook = new THookProbe(&form, "hook");
  hook->After = [](TMessage& msg) {
    // LParam carries the frame's canvas; a zero one is skipped.
    if (msg.Msg == WM_NCPAINT && msg.LParam != 0) {
      reinterpret_cast<TCanvas*>(msg.LParam)->FillRect(TRect{628, 6, 16, 14}, clRed);
    }
  };
  const QImage frame = form.Widget()->grab().toImage();
  // The red shows only if the hook draws after the form's own frame painting; the pixel at 620
  // checks that the fill stays in its place.
  EXPECT_EQ(frame.pixelColor(635, 12), QColor(Qt::red));
  EXPECT_NE(frame.pixelColor(620, 12), QColor(Qt::red));
}
