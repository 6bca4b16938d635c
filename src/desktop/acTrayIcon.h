#pragma once

#include <cstdint>
#include <string>

#include "app/Controls.h"
#include "app/Events.h"
#include "desktop/acCaptionButton.h"
#include "platform/shell/NotifyIcon.h"

namespace tidewatch {

class TImageList;
class TMenuItem;
class TPopupMenu;

enum TacTrayIconOption : unsigned {
  oHideOnRestore = 1,
  oMinimizeToTray = 2,
  oOneClickRestore = 4,
  oDblClickRestore = 8,
  oShowAtDesignTime = 16,
  oShowMenuOnLeftClick = 32
};
using TacTrayIconOptions = unsigned;

// The message the notification area sends the icon's utility window.
constexpr win::UINT TrayCallbackMessage = 0x3A64;

// A picture by file or resource name; empty for none.
struct TacIcon {
  std::string Picture;
  bool Empty() const { return Picture.empty(); }
};

class TacAddon {
 public:
  bool Enabled = false;
};

enum TacWin2kInfoIcon { iiNone, iiInfo, iiWarning, iiError };

// A balloon tip over the icon; read when the icon is added or loaded.
class TacWin2kInfoBalloon : public TacAddon {
 public:
  TacWin2kInfoIcon Icon = iiNone;
  bool NoSound = false;
  std::uint16_t Timeout = 0;
  const std::string& Text() const { return text_; }
  // Keeps the first 255 characters.
  void SetText(const std::string& text);
  const std::string& Title() const { return title_; }
  // Keeps the first 63 characters.
  void SetTitle(const std::string& title);

 private:
  std::string text_;
  std::string title_;
};

// The program's icon in the notification area, and the caption button that
// hides the owner form there. Its mouse events become events, restore the
// form or pop up a menu whose restore and minimise items it wires itself.
// Where the desktop has no notification area, hiding the form would leave
// no way back to it, so the form is minimised to the taskbar instead.
class TacTrayIcon : public TacCustomCaptionButton {
 public:
  explicit TacTrayIcon(TComponent* owner);
  ~TacTrayIcon() override;

  void MinimizeToTray();
  void RestoreFromTray();
  void AddIcon();
  void ModifyIcon();
  void DeleteIcon();
  void ShowBalloon();
  void UpdateIcon();
  void UpdateMenuItems();
  void ShowPopupMenu();
  void RestartAnimation();
  bool IsIconShown() const { return visible_; }

  bool Animate() const { return animate_; }
  void SetAnimate(bool animate);
  std::uint16_t AnimateInterval() const { return animateInterval_; }
  void SetAnimateInterval(std::uint16_t interval);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  const TacIcon& Icon() const { return icon_; }
  void SetIcon(const TacIcon& icon);
  const TacIcon& Icon16() const { return icon16_; }
  void SetIcon16(const TacIcon& icon);
  TImageList* ImageList() const { return imageList_; }
  void SetImageList(TImageList* list);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  TacTrayIconOptions Options = oDblClickRestore | oShowAtDesignTime;
  bool PlaySysActionSounds = true;
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu);
  TMenuItem* PopupMenuRestoreItem() const { return restoreItem_; }
  void SetPopupMenuRestoreItem(TMenuItem* item);
  TMenuItem* PopupMenuTrayMinimizeItem() const { return minimizeItem_; }
  void SetPopupMenuTrayMinimizeItem(TMenuItem* item);
  TMenuItem* PopupMenuWhatsThisItem() const { return whatsThisItem_; }
  void SetPopupMenuWhatsThisItem(TMenuItem* item);
  bool StartMinimized() const { return startMinimized_; }
  void SetStartMinimized(bool minimized);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  std::string WhatsThisHint;
  TacWin2kInfoBalloon* Win2kInfoBalloon() { return &balloon_; }
  // The picture the notification area shows.
  const TacIcon& CurrentIcon() const { return currentIcon_; }
  // The record as the last call to the notification area carried it.
  const NOTIFYICONDATA& IconData() const { return iconData_; }

  TNotifyEvent OnAnimate;
  TNotifyEvent OnMinimize;
  TEvent<TObject*, TShiftState, int, int> OnMouseMove;
  TEvent<TObject*, TMouseButton, TShiftState, int, int> OnMouseDown;
  TEvent<TObject*, TMouseButton, TShiftState, int, int> OnMouseUp;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnPopupMenu;
  TNotifyEvent OnRestore;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnBalloonShow;
  TNotifyEvent OnBalloonHide;
  TNotifyEvent OnBalloonTimeOut;
  TNotifyEvent OnBalloonUserClick;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void UtilityWindowProc(TMessage& msg) override;
  void Click() override;
  // Every message of the application window, before its own procedure.
  virtual void ApplicationWindowHook(TMessage& msg);

 private:
  void BuildIconData(bool withBalloon);
  void TrayMessage(win::LPARAM mouse);
  void WireItem(TMenuItem* item, TMenuItem*& field, TNotifyEvent& saved,
                void (TacTrayIcon::*run)());
  void ShowWhatsThis();
  void LeaveGoneNotificationArea();
  bool OwnerIsMainForm() const;
  bool GoesWithApplicationWindow() const;
  bool OwnerVisible() const;
  void Sound(const char* alias) const;

  bool animate_ = false;
  std::uint16_t animateInterval_ = 200;
  std::string hint_;
  TacIcon icon_;
  TacIcon icon16_;
  TImageList* imageList_ = nullptr;
  int imageIndex_ = 0;
  TPopupMenu* popupMenu_ = nullptr;
  TMenuItem* restoreItem_ = nullptr;
  TMenuItem* minimizeItem_ = nullptr;
  TMenuItem* whatsThisItem_ = nullptr;
  TNotifyEvent savedRestoreClick_;
  TNotifyEvent savedMinimizeClick_;
  TNotifyEvent savedWhatsThisClick_;
  bool startMinimized_ = false;
  bool showHint_ = true;
  bool visible_ = false;
  TacWin2kInfoBalloon balloon_;
  TacIcon currentIcon_;
  NOTIFYICONDATA iconData_;
  bool leftPressSeen_ = false;
  win::HWND applicationWindow_ = nullptr;
  win::WNDPROC savedApplicationProc_;
  win::WNDPROC applicationHookProc_;
};

}  // namespace tidewatch
