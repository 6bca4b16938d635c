#pragma once

#include <string>

#include "platform/win/Windows.h"

namespace tidewatch {

// The notification area of the desktop: icons that a window puts there,
// each with a tip and an optional balloon, whose mouse events come back to
// that window as its callback message (wParam the icon's id, lParam the
// mouse message).

constexpr win::DWORD NIM_ADD = 0;
constexpr win::DWORD NIM_MODIFY = 1;
constexpr win::DWORD NIM_DELETE = 2;

constexpr win::UINT NIF_MESSAGE = 0x01;
constexpr win::UINT NIF_ICON = 0x02;
constexpr win::UINT NIF_TIP = 0x04;
constexpr win::UINT NIF_INFO = 0x10;

constexpr win::DWORD NIIF_NONE = 0;
constexpr win::DWORD NIIF_INFO = 1;
constexpr win::DWORD NIIF_WARNING = 2;
constexpr win::DWORD NIIF_ERROR = 3;
constexpr win::DWORD NIIF_NOSOUND = 0x10;

constexpr win::UINT NIN_BALLOONSHOW = win::WM_USER + 2;
constexpr win::UINT NIN_BALLOONHIDE = win::WM_USER + 3;
constexpr win::UINT NIN_BALLOONTIMEOUT = win::WM_USER + 4;
constexpr win::UINT NIN_BALLOONUSERCLICK = win::WM_USER + 5;

// The record's sizes, and so the lengths its texts are cut to, in its first
// version and in the version with balloons.
constexpr win::DWORD NOTIFYICONDATA_V1_SIZE = 88;
constexpr win::DWORD NOTIFYICONDATA_V2_SIZE = 488;

struct NOTIFYICONDATA {
  win::DWORD cbSize = 0;
  win::HWND hWnd = nullptr;
  win::UINT uID = 0;
  win::UINT uFlags = 0;
  win::UINT uCallbackMessage = 0;
  // The picture shown, by file or resource name.
  std::string hIcon;
  std::string szTip;
  std::string szInfo;
  win::UINT uTimeout = 0;
  std::string szInfoTitle;
  win::DWORD dwInfoFlags = 0;

  bool operator==(const NOTIFYICONDATA&) const = default;
};

// Adds, changes or removes an icon; false when the desktop refused.
bool Shell_NotifyIcon(win::DWORD message, const NOTIFYICONDATA& data);
// Whether the desktop has a notification area now.
bool NotificationAreaAvailable();

// Broadcast to the top-level windows when a notification area appears, so
// that icons shown before are added again.
inline constexpr const char* TaskbarCreatedName = "TaskbarCreated";
// Broadcast when the notification area goes away while the program runs.
inline constexpr const char* NotificationAreaGoneName = "NotificationAreaGone";

// What stands behind the functions above; tests put a fake in place.
class TNotifyIconService {
 public:
  virtual ~TNotifyIconService() = default;
  virtual bool Notify(win::DWORD message, const NOTIFYICONDATA& data) = 0;
  virtual bool Available() = 0;
};
// Null puts the desktop's service back.
void SetNotifyIconService(TNotifyIconService* service);

}  // namespace tidewatch
