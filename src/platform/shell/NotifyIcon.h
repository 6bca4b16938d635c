#pragma once

#include <string>

#include "platform/win/Windows.h"

// The notification area of the desktop: icons that a window puts there,
// each with a tip and an optional balloon, whose mouse events come back to
// that window as its callback message (wParam the icon's id, lParam the
// mouse message).

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x01;
constexpr UINT NIF_ICON = 0x02;
constexpr UINT NIF_TIP = 0x04;
constexpr UINT NIF_INFO = 0x10;

constexpr DWORD NIIF_NONE = 0;
constexpr DWORD NIIF_INFO = 1;
constexpr DWORD NIIF_WARNING = 2;
constexpr DWORD NIIF_ERROR = 3;
constexpr DWORD NIIF_NOSOUND = 0x10;

constexpr UINT NIN_BALLOONSHOW = WM_USER + 2;
constexpr UINT NIN_BALLOONHIDE = WM_USER + 3;
constexpr UINT NIN_BALLOONTIMEOUT = WM_USER + 4;
constexpr UINT NIN_BALLOONUSERCLICK = WM_USER + 5;

// The record's sizes, and so the lengths its texts are cut to, in its first
// version and in the version with balloons.
constexpr DWORD NOTIFYICONDATA_V1_SIZE = 88;
constexpr DWORD NOTIFYICONDATA_V2_SIZE = 488;

struct NOTIFYICONDATA {
  DWORD cbSize = 0;
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  // The picture shown, by file or resource name.
  std::string hIcon;
  std::string szTip;
  std::string szInfo;
  UINT uTimeout = 0;
  std::string szInfoTitle;
  DWORD dwInfoFlags = 0;

  bool operator==(const NOTIFYICONDATA&) const = default;
};

// Adds, changes or removes an icon; false when the desktop refused.
bool Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA& data);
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
  virtual bool Notify(DWORD message, const NOTIFYICONDATA& data) = 0;
  virtual bool Available() = 0;
};
// Null puts the desktop's service back.
void SetNotifyIconService(TNotifyIconService* service);
