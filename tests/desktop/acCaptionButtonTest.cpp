/*
 * Checks TacCustomCaptionButton, a button drawn in a form's caption, by grabbing the window's
 * picture, sending WM_NCHITTEST and driving the mouse with QTest. TProbeButton gives each button a
 * 6 × 5 glyph with two black pixels and counts its clicks. TCaptionFixture shows a form with a 694
 * × 563 client area and loads one button between BeginLoading and EndLoading, as form data would.
 * Tests cover where the face lies and how it is drawn, its hit column, and press tracking with
 * mouse capture. They also cover the XP style, the tooltip rectangle, recreating the window and
 * the right-to-left layout by BtnOrder.
 */
#include "desktop/acCaptionButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "app/Application.h"
#include "app/Forms.h"
#include "desktop/HookProbe.h"

using namespace tidewatch;
using namespace tidewatch::win;

namespace {

class TProbeButton : public TacCustomCaptionButton {
 public:
  explicit TProbeButton(TComponent* owner) : TacCustomCaptionButton(owner) {
    // Half the glyph's size on the face, so each pixel becomes 2 × 2.
    TBitmap glyph(6, 5, clWhite);
    // Two dark pixels, each drawn 2 × 2, give the eight glyph pixels that the XP test counts.
    glyph.SetPixel(1, 1, clBlack);
    glyph.SetPixel(4, 3, clBlack);
    SetGlyph(glyph);
  }
  int Clicks = 0;

 protected:
  // The base Click runs first, then the count rises; tests read Clicks to tell a real click from a
  // press that was given up.
  void Click() override {
    TacCustomCaptionButton::Click();
    ++Clicks;
  }
};

// A sizable form as wide as the main window (702 pixels) with one button
// loaded as from form data.
struct TCaptionFixture {
  TCaptionFixture() {
    form.SetClientSize(694, 563);
    form.Show();
    button = new TProbeButton(&form);
    // The hint is set while the button is loading, as form data would set it; the tooltip test
    // expects the tool to carry this text afterwards.
    button->BeginLoading();
    button->CaptionButton()->SetHint("最小化到系统托盘");
    button->EndLoading();
  }
  QWidget* Window() const { return form.Widget(); }
  QImage Grab() const { return Window()->grab().toImage(); }
  // Where a client point of the form lies, as the window answers.
  LRESULT HitAt(int clientX, int clientY) const {
    // WM_NCHITTEST takes a screen point packed into lParam, so the client point is mapped first. A
    // negative clientY reaches the caption above the client area.
    const QPoint screen = form.ClientWidget()->mapToGlobal(QPoint(clientX, clientY));
    return SendMessage(form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(screen.x(), screen.y()));
  }

  TForm form{nullptr};
  TProbeButton* button;
};

// x 635 lies inside the face's 622..638 rectangle and y 12 in the caption band.
const QPoint kOnFace(635, 12);

// Colours as the grabbed picture holds them, 8 bits a channel.
QRgb Palette(QPalette::ColorRole role) {
  return QApplication::palette().color(role).rgb();
}
QRgb At(const QImage& image, int x, int y) {
  return image.pixel(x, y);
}

}  // namespace

TEST(CaptionButton, FaceSitsLeftOfTheMinimiseBoxOnTheMainWindowsWidth) {
  TCaptionFixture f;
  // Only a lower bound is fixed for the ID, which the hit test returns in place of an HT code.
  EXPECT_GE(f.button->ButtonID(), 5734u);
  // The sole button has offset 18 and a face 16 pixels wide, so ButtonRect runs from 622 to 638.
  EXPECT_EQ(f.button->ButtonOffset(), 18);
  const QImage frame = f.Grab();
  // A classic push button: light top-left edge, dark bottom-right edge.
  EXPECT_EQ(At(frame, 628, 6), Palette(QPalette::Light));
  EXPECT_EQ(At(frame, 643, 19), Palette(QPalette::Shadow));
  EXPECT_EQ(At(frame, 636, 12), Palette(QPalette::Button));
  // Column 627 and row 20 lie just outside the face, so the light edge must not spill onto them.
  EXPECT_NE(At(frame, 627, 12), Palette(QPalette::Light));
  EXPECT_NE(At(frame, 628, 20), Palette(QPalette::Light));
  EXPECT_EQ(f.button->ButtonRect().left, 622);
  EXPECT_EQ(f.button->ButtonRect().top, 6);
  EXPECT_EQ(f.button->ButtonRect().right, 638);
}

TEST(CaptionButton, HitAreaIsTheButtonsColumnOfTheCaption) {
  TCaptionFixture f;
  const LRESULT id = f.button->ButtonID();
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {{622, -5, HTCAPTION}, {623, -5, id},        {639, -5, id},
               {640, -5, HTCAPTION}, {630, -1, id},        {630, -18, id},
               {630, 0, HTCLIENT},   {300, -5, HTCAPTION}, {644, -10, HTMINBUTTON}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.HitAt(c.x, c.y), c.hit) << c.x << "," << c.y;
  }
  // Hiding the button gives its column back to the caption.
  f.button->CaptionButton()->SetVisible(false);
  EXPECT_EQ(f.HitAt(630, -5), HTCAPTION);
}

TEST(CaptionButton, ClickIsAPressAndAReleaseOverTheButton) {
  TCaptionFixture f;
  // A press on the face pushes the button, starts tracking and captures the mouse to the form, so
  // moves outside the caption still reach the button.
  QTest::mousePress(f.Window(), Qt::LeftButton, {}, kOnFace);
  EXPECT_TRUE(f.button->Pushed());
  EXPECT_TRUE(f.button->Tracking());
  EXPECT_EQ(GetCapture(), f.form.Handle());
  // A release over the face counts one click and frees the capture.
  QTest::mouseRelease(f.Window(), Qt::LeftButton, {}, kOnFace);
  EXPECT_EQ(f.button->Clicks, 1);
  EXPECT_FALSE(f.button->Pushed());
  EXPECT_EQ(GetCapture(), nullptr);

  // Dragged into the client area the button comes up, and a release there is
  // no click.
  QTest::mousePress(f.Window(), Qt::LeftButton, {}, kOnFace);
  QTest::mouseMove(f.Window(), QPoint(635, 100));
  EXPECT_FALSE(f.button->Pushed());
  QTest::mouseRelease(f.Window(), Qt::LeftButton, {}, QPoint(635, 100));
  EXPECT_EQ(f.button->Clicks, 1);

  // Dragged off along the caption and back, it goes up and down again.
  QTest::mousePress(f.Window(), Qt::LeftButton, {}, kOnFace);
  QTest::mouseMove(f.Window(), QPoint(300, 12));
  EXPECT_FALSE(f.button->Pushed());
  QTest::mouseMove(f.Window(), kOnFace);
  EXPECT_TRUE(f.button->Pushed());
  QTest::mouseRelease(f.Window(), Qt::LeftButton, {}, kOnFace);
  EXPECT_EQ(f.button->Clicks, 2);

  // The second press of a double click clicks again. The toolkit gives that
  // press twice: as a press, then as a double click.
  f.button->Clicks = 0;
  QTest::mouseClick(f.Window(), Qt::LeftButton, {}, kOnFace);
  QTest::mousePress(f.Window(), Qt::LeftButton, {}, kOnFace);
  QTest::mouseDClick(f.Window(), Qt::LeftButton, {}, kOnFace);
  QTest::mouseRelease(f.Window(), Qt::LeftButton, {}, kOnFace);
  EXPECT_EQ(f.button->Clicks, 2);
}

TEST(CaptionButton, RightButtonDoesNothingOnTheButton) {
  TForm form(nullptr);
  form.SetClientSize(694, 563);
  form.Show();
  // This hook is installed before the button, so it sees what the button passes on. The loop
  // checks that no right-button caption message carrying the button's ID gets through.
  THookProbe older(&form, "older");
  TProbeButton button(&form);
  QTest::mouseClick(form.Widget(), Qt::RightButton, {}, kOnFace);
  EXPECT_EQ(button.Clicks, 0);
  EXPECT_FALSE(button.Pushed());
  for (const auto& [msg, wParam] : older.Seen) {
    EXPECT_FALSE((msg == WM_NCRBUTTONDOWN || msg == WM_NCRBUTTONUP) && wParam == button.ButtonID());
  }
}

TEST(CaptionButton, PressedFaceIsSunkenWithTheGlyphOnePixelDownAndRight) {
  TCaptionFixture f;
  const QImage raised = f.Grab();
  QTest::mousePress(f.Window(), Qt::LeftButton, {}, kOnFace);
  const QImage pressed = f.Grab();
  // The release is in the client area, so this press ends without a click.
  QTest::mouseRelease(f.Window(), Qt::LeftButton, {}, QPoint(635, 100));
  EXPECT_EQ(At(pressed, 628, 6), Palette(QPalette::Shadow));
  // The glyph's dark pixels, in the button-text colour, moved by (1, 1).
  const QRgb text = Palette(QPalette::ButtonText);
  int glyphPixels = 0;
  // The scan covers the face interior. Every button-text pixel of the raised face must appear one
  // pixel down and right in the pressed face.
  for (int y = 8; y < 18; ++y) {
    for (int x = 630; x < 642; ++x) {
      if (At(raised, x, y) != text) continue;
      ++glyphPixels;
      EXPECT_EQ(At(pressed, x + 1, y + 1), text) << x << "," << y;
    }
  }
  EXPECT_GT(glyphPixels, 0);
}

TEST(CaptionButton, XPLookIsTheColouredFaceWithAWhiteGlyph) {
  TCaptionFixture f;
  f.button->CaptionButton()->SetStyle(cbsWinXP);
  const QImage frame = f.Grab();
  // The rim colour is taken from pixel (1, 0) of the blue bitmap and turned into a QRgb so it can
  // be compared with the grab.
  const TBitmap blue = CaptionButtonBitmap("ACCB_XP_BLUE");
  const TColor rim = blue.Pixel(1, 0);
  EXPECT_EQ(At(frame, 634, 6), qRgb(GetRValue(rim), GetGValue(rim), GetBValue(rim)));
  int white = 0;
  for (int y = 8; y < 18; ++y) {
    for (int x = 630; x < 642; ++x) white += At(frame, x, y) == qRgb(255, 255, 255);
  }
  // On the XP face only the glyph is white: two pixels, each drawn 2 × 2.
  EXPECT_EQ(white, 2 * 2 * 2);
  // Each XP colour bitmap is 16 × 16, the same size as the face.
  for (const char* name :
       {"ACCB_XP_BLUE", "ACCB_XP_GREEN", "ACCB_XP_RED", "ACCB_XP_YELLOW", "ACCB_XP_BROWN"}) {
    const TBitmap face = CaptionButtonBitmap(name);
    EXPECT_EQ(face.Width, 16);
    EXPECT_EQ(face.Height, 16);
  }
}

TEST(CaptionButton, ToolCoversTheButtonsColumnWhileItCanBeClicked) {
  TCaptionFixture f;
  // The tooltip window is reached through a static accessor, so all buttons share it.
  ASSERT_NE(TacCustomCaptionButton::TooltipWindow(), nullptr);
  EXPECT_TRUE(f.button->ToolRegistered());
  const TOOLINFO& tool = f.button->ToolInfo();
  EXPECT_EQ(tool.cbSize, 44u);
  EXPECT_EQ(tool.hwnd, f.form.Handle());
  // The tool rectangle is in client coordinates: the same 623..639 column as the hit test, from
  // -19 down to the client top at 0.
  EXPECT_EQ(tool.rect.left, 623);
  EXPECT_EQ(tool.rect.top, -19);
  EXPECT_EQ(tool.rect.right, 639);
  EXPECT_EQ(tool.rect.bottom, 0);
  std::string text;
  EXPECT_TRUE(ToolTextAt(f.form.Handle(), POINT{630, -5}, text));
  EXPECT_EQ(text, "最小化到系统托盘");

  TacACaptionButton& settings = *f.button->CaptionButton();
  // Turning any of these off must empty the tool rectangle and stop the tip at the caption point,
  // and an empty hint counts as off. Turning it back on restores the rectangle.
  const std::function<void(bool)> switches[] = {
      [&](bool on) { settings.SetVisible(on); }, [&](bool on) { settings.SetEnabled(on); },
      [&](bool on) { settings.SetShowHint(on); },
      [&](bool on) { settings.SetHint(on ? "最小化到系统托盘" : ""); }};
  for (const auto& turn : switches) {
    turn(false);
    EXPECT_EQ(tool.rect.right - tool.rect.left, 0);
    EXPECT_FALSE(ToolTextAt(f.form.Handle(), POINT{630, -5}, text));
    turn(true);
    EXPECT_EQ(tool.rect.left, 623);
  }
}

TEST(CaptionButton, FollowsTheFormToItsNewWindow) {
  TCaptionFixture f;
  const HWND old = f.form.Handle();
  // RecreateWnd gives the form a new handle. Once pending messages are processed, the tool, the
  // hit test and the click must all work on the new window.
  f.form.RecreateWnd();
  Application->ProcessMessages();
  ASSERT_NE(f.form.Handle(), old);
  EXPECT_EQ(f.button->ToolInfo().hwnd, f.form.Handle());
  EXPECT_EQ(f.HitAt(630, -5), f.button->ButtonID());
  QTest::mouseClick(f.Window(), Qt::LeftButton, {}, kOnFace);
  EXPECT_EQ(f.button->Clicks, 1);
}

TEST(CaptionButton, ButtonsLineUpInTheirOrderFromTheRight) {
  TForm form(nullptr);
  form.SetClientSize(694, 563);
  // The buttons are made while the form is loading, so their orders are applied together at
  // EndLoading.
  form.BeginLoading();
  auto* first = new TProbeButton(&form);
  auto* second = new TProbeButton(&form);
  first->CaptionButton()->SetBtnOrder(1);
  second->CaptionButton()->SetBtnOrder(0);
  second->CaptionButton()->SetSeparatorWidth(3);
  form.EndLoading();
  EXPECT_EQ(second->CaptionButton()->BtnOrder(), 0);
  EXPECT_EQ(first->CaptionButton()->BtnOrder(), 1);
  // Order 0 sits nearest the system buttons: 18 plus the separator width 3 gives 21. The next
  // button is one 16-pixel face further left, at 37.
  EXPECT_EQ(second->ButtonOffset(), 21);
  EXPECT_EQ(first->ButtonOffset(), 37);

  // A negative order is stored as 0, and the button then takes the same offset 18 as the lone
  // order-0 button in the first test.
  first->CaptionButton()->SetBtnOrder(-4);
  EXPECT_EQ(first->CaptionButton()->BtnOrder(), 0);
  EXPECT_EQ(first->ButtonOffset(), 18);

  // With WS_EX_TOOLWINDOW set, a fresh LayoutButtons call gives the button offset 12.
  SetWindowLong(form.Handle(), GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  TacCustomCaptionButton::LayoutButtons(&form, false);
  EXPECT_EQ(first->ButtonOffset(), 12);
}
