/*
 * Shows a component as an icon in the shell's notification area and moves its owner between the
 * screen and that icon; being a caption button too, its click minimizes to the tray. Before each
 * Shell_NotifyIcon call the icon data is rebuilt from the component's fields, with the utility
 * window as the target of tray callbacks, animation timer ticks and the shell's taskbar
 * broadcasts. A procedure put on the application's window turns a minimize of the main form into a
 * minimize to the tray. Menu items handed to the component are rewired to run restore, minimize or
 * what's-this after their own handlers, and those handlers are put back on destruction.
 */
#include "desktop/acTrayIcon.h"

#include "app/Application.h"
#include "app/Forms.h"
#include "app/Menus.h"
#include "app/SysUtils.h"
#include "platform/codepage/CodePage.h"
#include "platform/shell/Sound.h"
#include "platform/win/MessageBox.h"
#include "widgets/ImageList.h"

namespace tidewatch {

using namespace win;

namespace {

// The animation timer's id on the utility window.
constexpr std::uintptr_t kAnimationTimer = 1;

UINT TaskbarCreatedMessage() {
  // Registered on the first call only; a registered name yields the same number in every process,
  // which is how the shell's broadcast is recognised.
  static const UINT message = RegisterWindowMessage(TaskbarCreatedName);
  return message;
}

UINT NotificationAreaGoneMessage() {
  static const UINT message = RegisterWindowMessage(NotificationAreaGoneName);
  return message;
}

// "ACCB_MINIMIZETOTRAY": an arrow pointing down and to the right; the white
// ground is transparent, being the colour of the top-left pixel.
TBitmap MinimizeToTrayGlyph() {
  static const char* const kRows[] = {"............", "...#........", "..###....#..",
                                      "...###...#..", "....###.##..", ".....#####..",
                                      "......####..", ".....#####..", "...#######..",
                                      "............", "............"};
  // The size matches the table, 11 rows of 12 characters, each pixel read at [y][x].
  TBitmap glyph(12, 11);
  for (int y = 0; y < glyph.Height; ++y) {
    for (int x = 0; x < glyph.Width; ++x) {
      glyph.SetPixel(x, y, kRows[y][x] == '#' ? clBlack : clWhite);
    }
  }
  return glyph;
}

// Keeps the first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  // Example: "héllo" with count 2. The first pass moves end past 'h' to 1; the second moves past
  // 'é', whose second byte has top bits 10 (masked with 0xC0), to 3, giving "hé". A count of 0
  // gives empty text; shorter text comes back whole.
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size() && seen < count; ++seen) {
    do {
      ++end;
    } while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
  }
  return text.substr(0, end);
}

}  // namespace

void TacWin2kInfoBalloon::SetText(const std::string& text) {
  // Cut by characters here, so a multi-byte character is never split; CutAnsi cuts again when the
  // data is sent.
  text_ = FirstCharacters(text, 255);
}

void TacWin2kInfoBalloon::SetTitle(const std::string& title) {
  title_ = FirstCharacters(title, 63);
}

TacTrayIcon::TacTrayIcon(TComponent* owner) : TacCustomCaptionButton(owner) {
  SetGlyph(MinimizeToTrayGlyph());
  CaptionButton()->SetHint("Minimize to System Tray");
  // The hook goes on only when the application has a window; the destructor puts the saved
  // procedure back.
  if (Application != nullptr && Application->Handle() != nullptr) {
    applicationWindow_ = Application->Handle();
    savedApplicationProc_ = GetWindowProc(applicationWindow_);
    applicationHookProc_ = MakeObjectWndProc([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
      TMessage message{msg, wParam, lParam, 0};
      ApplicationWindowHook(message);
      return message.Result;
    });
    SetWindowProc(applicationWindow_, applicationHookProc_);
  }
}

TacTrayIcon::~TacTrayIcon() {
  // Leaving quietly: no OnHide, and the form is not brought back.
  if (visible_) {
    visible_ = false;
    DeleteIcon();
  }
  if (applicationWindow_ != nullptr) {
    // The old procedure is put back only while this hook is still the window's procedure, so one
    // installed later on top of it is not dropped.
    if (IsWindow(applicationWindow_) && GetWindowProc(applicationWindow_) == applicationHookProc_) {
      SetWindowProc(applicationWindow_, savedApplicationProc_);
    }
    FreeObjectWndProc(applicationHookProc_);
  }
  KillTimer(UtilityWindow(), kAnimationTimer);
  // The wired items would otherwise call into a component that is gone.
  if (restoreItem_ != nullptr) restoreItem_->OnClick = savedRestoreClick_;
  if (minimizeItem_ != nullptr) minimizeItem_->OnClick = savedMinimizeClick_;
  if (whatsThisItem_ != nullptr) whatsThisItem_->OnClick = savedWhatsThisClick_;
}

void TacTrayIcon::Loaded() {
  TacCustomCaptionButton::Loaded();
  // Runs once all properties are read, so the icon, balloon and menu items reflect the loaded
  // values.
  UpdateIcon();
  if (balloon_.Enabled) ShowBalloon();
  UpdateMenuItems();
}

void TacTrayIcon::Notification(TComponent* component, TOperation operation) {
  TacCustomCaptionButton::Notification(component, operation);
  if (operation != opRemove) return;
  // Cleared references keep the destructor and the click handlers from touching freed components.
  if (component == popupMenu_) popupMenu_ = nullptr;
  if (component == restoreItem_) restoreItem_ = nullptr;
  if (component == minimizeItem_) minimizeItem_ = nullptr;
  if (component == whatsThisItem_) whatsThisItem_ = nullptr;
  if (component == imageList_) imageList_ = nullptr;
}

bool TacTrayIcon::OwnerIsMainForm() const {
  return Application != nullptr && Application->MainForm() != nullptr &&
         Application->MainForm() == GetOwnerForm();
}

// The main form hides and shows with the application's window, which holds
// its taskbar entry.
bool TacTrayIcon::GoesWithApplicationWindow() const {
  return applicationWindow_ != nullptr && IsWindow(applicationWindow_) && OwnerIsMainForm();
}

bool TacTrayIcon::OwnerVisible() const {
  auto* control = dynamic_cast<TControl*>(OwnerComponent());
  return control != nullptr && control->Visible();
}

void TacTrayIcon::Sound(const char* alias) const {
  if (PlaySysActionSounds) PlaySound(alias, SND_ASYNC | SND_NODEFAULT);
}

void TacTrayIcon::ApplicationWindowHook(TMessage& msg) {
  // Only a minimize of the main form arrives as WM_SIZE on the application's window; the message
  // still goes on to the saved procedure afterwards.
  if (msg.Msg == WM_SIZE && msg.WParam == SIZE_MINIMIZED && (Options & oMinimizeToTray) != 0 &&
      OwnerIsMainForm()) {
    MinimizeToTray();
  }
  msg.Result =
      CallWindowProc(savedApplicationProc_, applicationWindow_, msg.Msg, msg.WParam, msg.LParam);
}

void TacTrayIcon::Click() {
  TacCustomCaptionButton::Click();
  MinimizeToTray();
}

void TacTrayIcon::MinimizeToTray() {
  // The icon is added before the form hides, so the user always has a way back.
  SetVisible(true);
  if (Application != nullptr && Application->Terminated()) return;
  const HWND owner = OwnerWindow();
  if (!NotificationAreaAvailable()) {
    // Without a notification area the form goes to the taskbar, from where
    // the user can always bring it back.
    ShowWindow(owner, SW_MINIMIZE);
    Sound("Minimize");
    UpdateMenuItems();
    return;
  }
  if (GoesWithApplicationWindow()) {
    ShowWindow(applicationWindow_, SW_HIDE);
  } else {
    ShowWindow(owner, SW_HIDE);
  }
  // Clearing the control's Visible makes OwnerVisible false, which the menu items and the click
  // options read.
  if (auto* control = dynamic_cast<TControl*>(OwnerComponent())) control->SetVisible(false);
  Sound("Minimize");
  OnMinimize(this);
  UpdateMenuItems();
}

void TacTrayIcon::RestoreFromTray() {
  if (Application != nullptr && Application->Terminated()) return;
  const HWND owner = OwnerWindow();
  if (GoesWithApplicationWindow()) {
    ShowWindow(applicationWindow_, SW_SHOWNORMAL);
    SetForegroundWindow(applicationWindow_);
    if (IsIconic(owner)) ShowWindow(owner, SW_RESTORE);
  } else {
    ShowWindow(owner, SW_RESTORE);
    BringWindowToTop(owner);
  }
  if (TForm* form = GetOwnerForm()) {
    form->Show();
    // The application's own window is not a window of the desktop here; the
    // form is what comes to the front.
    SetForegroundWindow(owner);
  } else if (auto* control = dynamic_cast<TControl*>(OwnerComponent())) {
    control->SetVisible(true);
  }
  // By now the owner is visible, so SetVisible(false) does not call back into RestoreFromTray.
  if ((Options & oHideOnRestore) != 0) SetVisible(false);
  Sound("RestoreUp");
  OnRestore(this);
  UpdateMenuItems();
}

void TacTrayIcon::LeaveGoneNotificationArea() {
  // A form hidden in a tray that no longer exists could not be reached, so it comes back minimized
  // on the taskbar; a visible owner needs nothing.
  if (OwnerVisible()) return;
  if (GoesWithApplicationWindow()) {
    ShowWindow(applicationWindow_, SW_SHOWNORMAL);
  }
  if (TForm* form = GetOwnerForm()) form->Show();
  ShowWindow(OwnerWindow(), SW_SHOWMINIMIZED);
  OnRestore(this);
  UpdateMenuItems();
}

void TacTrayIcon::BuildIconData(bool withBalloon) {
  iconData_ = NOTIFYICONDATA{};
  // The larger size carries the balloon fields; plain add, modify and delete use the first size.
  iconData_.cbSize = withBalloon ? NOTIFYICONDATA_V2_SIZE : NOTIFYICONDATA_V1_SIZE;
  iconData_.hWnd = UtilityWindow();
  // The icon is known by the utility window and id 0, so each component has one icon.
  iconData_.uID = 0;
  iconData_.uFlags = NIF_MESSAGE | NIF_TIP;
  // NIF_ICON goes only while visible_, so a delete made after visible_ is cleared sends no
  // picture.
  if (visible_) iconData_.uFlags |= NIF_ICON;
  iconData_.uCallbackMessage = TrayCallbackMessage;
  iconData_.hIcon = currentIcon_.Picture;
  if (showHint_) {
    // Falls back to the application title when no hint is set, and to empty text with no
    // application; the first-size tip is cut shorter.
    const std::string tip =
        !hint_.empty() ? hint_ : (Application != nullptr ? Application->Title() : std::string());
    iconData_.szTip = CutAnsi(tip, withBalloon ? 127 : 63);
  }
  if (withBalloon) {
    iconData_.uFlags |= NIF_INFO;
    iconData_.szInfo = CutAnsi(balloon_.Text(), 255);
    iconData_.szInfoTitle = CutAnsi(balloon_.Title(), 63);
    iconData_.uTimeout = balloon_.Timeout;
    iconData_.dwInfoFlags =
        static_cast<DWORD>(balloon_.Icon) | (balloon_.NoSound ? NIIF_NOSOUND : 0);
  }
}

void TacTrayIcon::AddIcon() {
  // Adding with the balloon fields makes an enabled balloon appear together with the icon.
  BuildIconData(balloon_.Enabled);
  Shell_NotifyIcon(NIM_ADD, iconData_);
}

void TacTrayIcon::ModifyIcon() {
  BuildIconData(false);
  Shell_NotifyIcon(NIM_MODIFY, iconData_);
}

void TacTrayIcon::DeleteIcon() {
  BuildIconData(false);
  Shell_NotifyIcon(NIM_DELETE, iconData_);
}

void TacTrayIcon::ShowBalloon() {
  BuildIconData(true);
  Shell_NotifyIcon(NIM_MODIFY, iconData_);
}

void TacTrayIcon::UpdateIcon() {
  if (imageList_ != nullptr) {
    // Order of choice: a frame of the image list, then the large icon, then the small one, and
    // with neither the owner form's icon, or nothing.
    currentIcon_ = TacIcon{imageList_->PictureFile(imageIndex_)};
  } else if (icon_.Empty() && icon16_.Empty()) {
    const TForm* form = GetOwnerForm();
    currentIcon_ = TacIcon{form != nullptr ? form->Icon() : std::string()};
  } else {
    // The large picture first, as on every desktop of today.
    currentIcon_ = !icon_.Empty() ? icon_ : icon16_;
  }
  ModifyIcon();
}

void TacTrayIcon::UpdateMenuItems() {
  // Exactly one item is default and enabled: minimize while the owner shows, restore while it is
  // hidden.
  const bool visible = OwnerVisible();
  if (minimizeItem_ != nullptr) {
    minimizeItem_->SetDefault(visible);
    minimizeItem_->SetEnabled(visible);
  }
  if (restoreItem_ != nullptr) {
    restoreItem_->SetDefault(!visible);
    restoreItem_->SetEnabled(!visible);
  }
}

void TacTrayIcon::ShowPopupMenu() {
  if (popupMenu_ == nullptr || !popupMenu_->AutoPopup) return;
  UpdateMenuItems();
  POINT cursor;
  // Taken before ProcessMessages, so the menu opens where the click was, not where the mouse has
  // moved since.
  GetCursorPos(cursor);
  if (Application != nullptr) Application->ProcessMessages();
  // Bringing the owner forward before the menu and posting WM_NULL after it lets the menu close
  // when the user clicks elsewhere.
  SetForegroundWindow(OwnerWindow());
  popupMenu_->PopupComponent = this;
  popupMenu_->PopupAndWait(cursor.x, cursor.y);
  PostMessage(OwnerWindow(), WM_NULL, 0, 0);
  OnPopupMenu(this);
}

void TacTrayIcon::RestartAnimation() {
  // Killing first keeps at most one timer running; a restart always begins at frame 0.
  KillTimer(UtilityWindow(), kAnimationTimer);
  if (IsDestroying() || !animate_ || animateInterval_ == 0 || imageList_ == nullptr) return;
  SetImageIndex(0);
  if (!SetTimer(UtilityWindow(), kAnimationTimer, animateInterval_)) {
    throw Exception("Not enough timers available");
  }
}

void TacTrayIcon::UtilityWindowProc(TMessage& msg) {
  if (msg.Msg == TrayCallbackMessage) {
    // Tray callbacks are dropped during destruction and never reach the base procedure.
    if (!IsDestroying()) TrayMessage(msg.LParam);
    return;
  }
  TacCustomCaptionButton::UtilityWindowProc(msg);
  if (msg.Msg == WM_QUERYENDSESSION) {
    msg.Result = 1;
  } else if (msg.Msg == WM_TIMER && msg.WParam == kAnimationTimer && imageList_ != nullptr) {
    // Wraps at the end: with 3 images the index runs 0, 1, 2, 0.
    SetImageIndex(imageIndex_ < imageList_->Count() - 1 ? imageIndex_ + 1 : 0);
  } else if (msg.Msg == TaskbarCreatedMessage()) {
    // The shell has made its taskbar anew and holds no icons, so a shown icon is added again.
    if (IsIconShown()) AddIcon();
  } else if (msg.Msg == NotificationAreaGoneMessage()) {
    LeaveGoneNotificationArea();
  }
}

void TacTrayIcon::TrayMessage(LPARAM mouse) {
  POINT cursor;
  GetCursorPos(cursor);
  const TShiftState shift = KeyboardShiftState();
  switch (static_cast<UINT>(mouse)) {
    case WM_MOUSEMOVE:
      OnMouseMove(this, shift, cursor.x, cursor.y);
      break;
    case WM_LBUTTONDOWN:
      // Remembered so that a click is raised only for a release that follows a press seen here.
      leftPressSeen_ = true;
      OnMouseDown(this, mbLeft, shift | ssLeft, cursor.x, cursor.y);
      break;
    case WM_LBUTTONUP:
      SetForegroundWindow(applicationWindow_);
      OnMouseUp(this, mbLeft, shift | ssLeft, cursor.x, cursor.y);
      if (leftPressSeen_) {
        OnClick(this);
        if ((Options & oShowMenuOnLeftClick) != 0) ShowPopupMenu();
        if ((Options & oOneClickRestore) != 0 && !OwnerVisible()) RestoreFromTray();
      }
      leftPressSeen_ = false;
      break;
    case WM_LBUTTONDBLCLK:
      OnDblClick(this);
      // Unless the menu opens on left click, a double-click runs the menu's first default item and
      // stops, skipping the restore option below.
      if (popupMenu_ != nullptr && popupMenu_->AutoPopup && (Options & oShowMenuOnLeftClick) == 0) {
        for (TComponent* component : popupMenu_->Components()) {
          auto* item = dynamic_cast<TMenuItem*>(component);
          if (item != nullptr && item->Default()) {
            item->Click();
            return;
          }
        }
      }
      if ((Options & oDblClickRestore) != 0) {
        // Acts as a toggle: a visible owner goes to the tray when that option is on, otherwise the
        // owner is restored.
        if (OwnerVisible() && (Options & oMinimizeToTray) != 0) {
          MinimizeToTray();
        } else {
          RestoreFromTray();
        }
      }
      break;
    case WM_RBUTTONDOWN:
      OnMouseDown(this, mbRight, shift | ssRight, cursor.x, cursor.y);
      break;
    case WM_RBUTTONUP:
      SetForegroundWindow(applicationWindow_);
      OnMouseUp(this, mbRight, shift | ssRight, cursor.x, cursor.y);
      ShowPopupMenu();
      break;
    case WM_MBUTTONDOWN:
      OnMouseDown(this, mbMiddle, shift | ssMiddle, cursor.x, cursor.y);
      break;
    case WM_MBUTTONUP:
      SetForegroundWindow(applicationWindow_);
      OnMouseUp(this, mbMiddle, shift | ssMiddle, cursor.x, cursor.y);
      break;
    case NIN_BALLOONSHOW:
      OnBalloonShow(this);
      break;
    case NIN_BALLOONHIDE:
      OnBalloonHide(this);
      break;
    case NIN_BALLOONTIMEOUT:
      OnBalloonTimeOut(this);
      break;
    case NIN_BALLOONUSERCLICK:
      OnBalloonUserClick(this);
      break;
    default:
      break;
  }
}

void TacTrayIcon::SetVisible(bool visible) {
  if (visible == visible_) return;
  // While loading with oHideOnRestore set, visibility changes are ignored.
  if (IsLoading() && (Options & oHideOnRestore) != 0) return;
  visible_ = visible;
  if (IsIconShown()) {
    AddIcon();
    OnShow(this);
    return;
  }
  DeleteIcon();
  // During destruction the icon is removed quietly, with no events.
  if (IsDestroying()) return;
  OnHide(this);
  // Removing the icon of a hidden owner brings the owner back, so it is never left unreachable.
  if (!OwnerVisible()) RestoreFromTray();
}

void TacTrayIcon::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  ModifyIcon();
}

void TacTrayIcon::SetShowHint(bool show) {
  if (show == showHint_) return;
  showHint_ = show;
  ModifyIcon();
}

void TacTrayIcon::SetIcon(const TacIcon& icon) {
  icon_ = icon;
  UpdateIcon();
}

void TacTrayIcon::SetIcon16(const TacIcon& icon) {
  icon16_ = icon;
  UpdateIcon();
}

void TacTrayIcon::SetImageIndex(int index) {
  if (index == imageIndex_) return;
  imageIndex_ = index;
  UpdateIcon();
}

void TacTrayIcon::SetImageList(TImageList* list) {
  imageList_ = list;
  if (list != nullptr) list->FreeNotification(this);
  UpdateIcon();
  // Animation cannot run without an image list, so it is switched off too.
  if (list == nullptr) animate_ = false;
  RestartAnimation();
}

void TacTrayIcon::SetAnimate(bool animate) {
  if (animate == animate_) return;
  animate_ = animate;
  RestartAnimation();
}

void TacTrayIcon::SetAnimateInterval(std::uint16_t interval) {
  if (interval == animateInterval_) return;
  animateInterval_ = interval;
  RestartAnimation();
}

void TacTrayIcon::SetPopupMenu(TPopupMenu* menu) {
  popupMenu_ = menu;
  if (menu != nullptr) menu->FreeNotification(this);
}

void TacTrayIcon::WireItem(TMenuItem* item, TMenuItem*& field, TNotifyEvent& saved,
                           void (TacTrayIcon::*run)()) {
  field = item;
  if (item == nullptr) return;
  item->FreeNotification(this);
  saved = item->OnClick;
  // The lambda reads the handler through a pointer to the component's own field, so it runs the
  // handler kept there, before the tray action, and the destructor can put that handler back.
  TNotifyEvent* savedHandler = &saved;
  item->OnClick = TNotifyEvent([this, item, savedHandler, run](TObject*) {
    (*savedHandler)(item);
    (this->*run)();
  });
}

void TacTrayIcon::SetPopupMenuRestoreItem(TMenuItem* item) {
  WireItem(item, restoreItem_, savedRestoreClick_, &TacTrayIcon::RestoreFromTray);
}

void TacTrayIcon::SetPopupMenuTrayMinimizeItem(TMenuItem* item) {
  WireItem(item, minimizeItem_, savedMinimizeClick_, &TacTrayIcon::MinimizeToTray);
}

void TacTrayIcon::SetPopupMenuWhatsThisItem(TMenuItem* item) {
  WireItem(item, whatsThisItem_, savedWhatsThisClick_, &TacTrayIcon::ShowWhatsThis);
}

void TacTrayIcon::ShowWhatsThis() {
  MessageBox(WhatsThisHint, Application != nullptr ? Application->Title() : std::string(),
             MB_OK | MB_ICONINFORMATION);
}

void TacTrayIcon::SetStartMinimized(bool minimized) {
  startMinimized_ = minimized;
  if (!minimized) return;
  // Keeps the main form from showing at start and hides the application's window, then minimizing
  // to the tray adds the icon.
  if (Application != nullptr) Application->ShowMainForm = false;
  if (applicationWindow_ != nullptr) ShowWindow(applicationWindow_, SW_HIDE);
  MinimizeToTray();
}

}  // namespace tidewatch
