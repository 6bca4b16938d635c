/*
 * Tests TacTrayIcon as TfrmMain uses it: the caption button hides the window into the notification
 * area, and icon messages either restore the window or open its menu. The records sent to
 * TFakeNotificationArea are checked field by field. TTrayFixture makes the form the application's
 * main form and sets it over a recording area. IconMessage sends what the shell would send to the
 * icon's utility window. CloseMenuWhenOpen polls for the pop-up menu, copies its items and closes
 * it, so the tests that open it can go on. Later tests cover the TaskbarCreated broadcast, a
 * missing area, and tip and balloon texts cut to fit their fields.
 */
#include "desktop/acTrayIcon.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/Application.h"
#include "app/Menus.h"
#include "shell/uMainForm.h"
#include "support/Fakes.h"

using namespace tidewatch;
using namespace tidewatch::win;

namespace {

// The main window as the program runs it, over a fake notification area.
struct TTrayFixture {
  TTrayFixture() {
    // The application window outlives each test's main window.
    ShowWindow(Application->Handle(), SW_SHOWNORMAL);
    Application->SetMainForm(&form);
    form.Show();
  }
  ~TTrayFixture() { Application->SetMainForm(nullptr); }

  void ClickCaptionButton() {
    // This is the same face point as in the caption-button tests, where this form's caption button
    // sits.
    QTest::mouseClick(form.Widget(), Qt::LeftButton, {}, QPoint(635, 12));
  }
  void IconMessage(UINT mouse) {
    // The mouse message goes in lParam, with wParam 0.
    SendMessage(form.TrayIcon->UtilityWindow(), TrayCallbackMessage, 0, mouse);
  }
  // The application window's visibility stands for the taskbar entry.
  bool TaskbarEntry() const { return IsWindowVisible(Application->Handle()); }
  bool WindowShown() const { return form.Visible() && form.Widget()->isVisible(); }

  TFakeNotificationArea area;
  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TfrmMain form{nullptr};
};

struct TMenuSeen {
  std::string Text;
  bool Enabled;
  bool Bold;
};

// Closes the next pop-up menu as soon as it is open, noting its items.
void CloseMenuWhenOpen(std::vector<TMenuSeen>& seen) {
  // The timer fires while the menu is open, so the items are read inside the handler rather than
  // after the call that opened the menu. The timer is parented to the application so it lives
  // until its handler deletes it.
  auto* poll = new QTimer(QApplication::instance());
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      seen.push_back({action->text().toStdString(), action->isEnabled(), action->font().bold()});
    }
    menu->close();
    // deleteLater keeps the timer alive until its own handler has returned.
    poll->deleteLater();
  });
  poll->start(5);
}

}  // namespace

TEST(TrayIcon, CaptionButtonHidesTheWindowAndItsTaskbarEntryIntoTheTray) {
  TTrayFixture f;
  ASSERT_TRUE(f.TaskbarEntry());
  EXPECT_TRUE(f.area.Shown.empty());
  f.ClickCaptionButton();
  EXPECT_FALSE(f.WindowShown());
  EXPECT_FALSE(f.TaskbarEntry());
  // Hiding sets News.InTray, plays the Minimize sound and shows one icon record.
  EXPECT_TRUE(f.form.News.InTray);
  EXPECT_EQ(f.area.Sounds, std::vector<std::string>{"Minimize"});
  ASSERT_EQ(f.area.Shown.size(), 1u);
  const NOTIFYICONDATA& icon = f.area.Shown.front();
  EXPECT_EQ(icon.cbSize, 88u);
  EXPECT_EQ(icon.hWnd, f.form.TrayIcon->UtilityWindow());
  EXPECT_EQ(icon.uFlags, NIF_MESSAGE | NIF_TIP | NIF_ICON);
  EXPECT_EQ(icon.uCallbackMessage, 0x3A64u);
  EXPECT_EQ(icon.hIcon, ":/pictures/tidewatch.png");
  EXPECT_EQ(icon.szTip, "");
}

TEST(TrayIcon, DoubleClickOnTheIconRestoresAndTheIconStays) {
  TTrayFixture f;
  f.ClickCaptionButton();
  f.IconMessage(WM_LBUTTONDBLCLK);
  EXPECT_TRUE(f.WindowShown());
  EXPECT_TRUE(f.TaskbarEntry());
  EXPECT_FALSE(f.form.News.InTray);
  EXPECT_EQ(f.area.Sounds.back(), "RestoreUp");
  // The icon stays after restoring, so Shown still holds one record.
  EXPECT_EQ(f.area.Shown.size(), 1u);

  // Restoring a window that is on the desktop says so again.
  f.form.News.InTray = true;
  f.form.RestoreFromTray();
  EXPECT_FALSE(f.form.News.InTray);
  EXPECT_EQ(f.area.Sounds, (std::vector<std::string>{"Minimize", "RestoreUp", "RestoreUp"}));
}

TEST(TrayIcon, MenuOffersWhatTheWindowsStateAllows) {
  TTrayFixture f;
  int popups = 0;
  f.form.TrayIcon->OnPopupMenu = [&popups](TObject*) { ++popups; };
  std::vector<TMenuSeen> onDesktop, inTray;
  CloseMenuWhenOpen(onDesktop);
  // A right click while the window is on the desktop opens the menu once. Later, a left click
  // while it is in the tray opens the menu again without showing the window.
  f.IconMessage(WM_RBUTTONDOWN);
  f.IconMessage(WM_RBUTTONUP);
  EXPECT_EQ(popups, 1);

  f.ClickCaptionButton();
  CloseMenuWhenOpen(inTray);
  f.IconMessage(WM_LBUTTONDOWN);
  f.IconMessage(WM_LBUTTONUP);
  EXPECT_EQ(popups, 2);
  EXPECT_FALSE(f.WindowShown());

  ASSERT_EQ(onDesktop.size(), 5u);
  ASSERT_EQ(inTray.size(), 5u);
  // On the desktop the restore item is disabled and not bold, and minimise is the bold default; in
  // the tray the two swap.
  EXPECT_EQ(onDesktop[0].Text, "还原(&R)");
  EXPECT_FALSE(onDesktop[0].Enabled || onDesktop[0].Bold);
  EXPECT_EQ(onDesktop[1].Text, "最小化(&N)");
  EXPECT_TRUE(onDesktop[1].Enabled && onDesktop[1].Bold);
  EXPECT_TRUE(inTray[0].Enabled && inTray[0].Bold);
  EXPECT_FALSE(inTray[1].Enabled || inTray[1].Bold);
  EXPECT_EQ(inTray[4].Text, "退出(&E)");
  EXPECT_TRUE(inTray[4].Enabled);

  // The wired items do what they say.
  f.form.mnuMax->Click();
  EXPECT_TRUE(f.WindowShown());
  f.form.mnuMIn->Click();
  EXPECT_FALSE(f.WindowShown());
  EXPECT_TRUE(f.form.News.InTray);
}

TEST(TrayIcon, WindowsOwnMinimiseBoxGoesToTheTaskbar) {
  TTrayFixture f;
  // x 653 is the window's own minimise box, right of the caption button. It minimises to the
  // taskbar and leaves the tray untouched.
  QTest::mouseClick(f.form.Widget(), Qt::LeftButton, {}, QPoint(653, 12));
  EXPECT_TRUE(IsIconic(f.form.Handle()));
  EXPECT_TRUE(f.area.Shown.empty());
  EXPECT_TRUE(f.area.Sounds.empty());
  EXPECT_FALSE(f.form.News.InTray);
}

TEST(TrayIcon, NewNotificationAreaGetsTheIconAgain) {
  TTrayFixture f;
  const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
  SendMessage(HWND_BROADCAST, taskbarCreated, 0, 0);
  // The broadcast re-adds nothing while the window is on the desktop. Once the window is in the
  // tray, the broadcast adds the icon again with NIM_ADD.
  EXPECT_TRUE(f.area.Shown.empty());
  f.ClickCaptionButton();
  f.area.Shown.clear();
  SendMessage(HWND_BROADCAST, taskbarCreated, 0, 0);
  ASSERT_EQ(f.area.Shown.size(), 1u);
  EXPECT_EQ(f.area.Calls.back().Message, NIM_ADD);
}

TEST(TrayIcon, WithoutANotificationAreaTheWindowIsMinimisedInstead) {
  TTrayFixture f;
  f.area.Present = false;
  // With no area present, the caption button does an ordinary minimise that keeps the taskbar
  // entry, and the Minimize sound still plays.
  f.ClickCaptionButton();
  EXPECT_TRUE(f.form.Visible());
  EXPECT_TRUE(IsIconic(f.form.Handle()));
  EXPECT_TRUE(f.TaskbarEntry());
  EXPECT_FALSE(f.form.News.InTray);
  EXPECT_EQ(f.area.Sounds, std::vector<std::string>{"Minimize"});

  // The area comes, the window goes into it, the area goes: the window comes
  // back minimised.
  f.form.RestoreFromTray();
  f.area.Present = true;
  f.ClickCaptionButton();
  ASSERT_FALSE(f.WindowShown());
  f.area.Present = false;
  // The area-gone broadcast brings the hidden window back minimised, with its taskbar entry.
  SendMessage(HWND_BROADCAST, RegisterWindowMessage(NotificationAreaGoneName), 0, 0);
  EXPECT_TRUE(f.form.Visible());
  EXPECT_TRUE(IsIconic(f.form.Handle()));
  EXPECT_TRUE(f.TaskbarEntry());
  EXPECT_FALSE(f.form.News.InTray);
}

TEST(TrayIcon, GoesWithItsFormWithoutHidingNoise) {
  TFakeNotificationArea area;
  TForm form(nullptr);
  form.Show();
  auto* tray = new TacTrayIcon(&form);
  int hides = 0;
  tray->OnHide = [&hides](TObject*) { ++hides; };
  tray->SetVisible(true);
  tray->SetVisible(false);
  // Hiding the icon fires OnHide once. Deleting an icon that is still visible removes it with
  // NIM_DELETE without firing OnHide.
  EXPECT_EQ(hides, 1);
  tray->SetVisible(true);
  delete tray;
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(area.Shown.empty());
  EXPECT_EQ(area.Calls.back().Message, NIM_DELETE);
}

TEST(TrayIcon, RecordCarriesTheTipAndTheBalloonCutToTheirFields) {
  TFakeNotificationArea area;
  TForm form(nullptr);
  TacTrayIcon tray(&form);
  tray.SetVisible(true);
  EXPECT_EQ(area.Shown.front().szTip, "Rodavia - Tidewatch");
  const std::string longHint(200, 'h');
  tray.SetHint(longHint);
  // The tip is cut to 63 characters in this record. The multibyte hint is cut before its last
  // character rather than inside one.
  EXPECT_EQ(area.Shown.front().szTip, std::string(63, 'h'));
  tray.SetHint("最小化到系统托盘最小化到系统托盘最小化到系统托盘最小化到系统托盘");
  EXPECT_EQ(area.Shown.front().szTip,
            "最小化到系统托盘最小化到系统托盘最小化到系统托盘最小化到系统托");
  tray.SetShowHint(false);
  // With ShowHint off, the tip is empty but NIF_TIP stays set.
  EXPECT_EQ(area.Shown.front().szTip, "");
  EXPECT_TRUE(area.Shown.front().uFlags & NIF_TIP);

  tray.SetShowHint(true);
  tray.SetHint(longHint);
  TacWin2kInfoBalloon& balloon = *tray.Win2kInfoBalloon();
  balloon.SetText(std::string(300, 't'));
  balloon.SetTitle(std::string(100, 'T'));
  balloon.Icon = iiWarning;
  balloon.NoSound = true;
  balloon.Timeout = 5000;
  tray.ShowBalloon();
  const NOTIFYICONDATA& shown = area.Shown.front();
  // Showing a balloon uses the larger record. The tip holds 127 characters, the info text 255 and
  // the title 63, and the timeout and flags come from the balloon settings.
  EXPECT_EQ(shown.cbSize, 488u);
  EXPECT_EQ(shown.uFlags, NIF_MESSAGE | NIF_TIP | NIF_ICON | NIF_INFO);
  EXPECT_EQ(shown.szTip, std::string(127, 'h'));
  EXPECT_EQ(shown.szInfo, std::string(255, 't'));
  EXPECT_EQ(shown.szInfoTitle, std::string(63, 'T'));
  EXPECT_EQ(shown.uTimeout, 5000u);
  EXPECT_EQ(shown.dwInfoFlags, NIIF_WARNING | NIIF_NOSOUND);
}
