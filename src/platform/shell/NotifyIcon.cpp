#include "platform/shell/NotifyIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <map>
#include <utility>

namespace tidewatch {

using namespace win;

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// The icons over the toolkit's tray icons. A mouse action on an icon
// reaches the record's window as the mouse messages the desktop the program
// was made for would send.
class TDesktopIcons : public TNotifyIconService {
 public:
  bool Notify(DWORD message, const NOTIFYICONDATA& data) override {
    if (QCoreApplication::instance() == nullptr) return false;
    const auto key = std::make_pair(data.hWnd, data.uID);
    auto found = icons_.find(key);
    switch (message) {
      case NIM_ADD:
        if (found == icons_.end()) found = icons_.emplace(key, MakeIcon(data)).first;
        Apply(*found->second, data);
        // Shown anew, also when a new notification area asked for it again.
        found->second->hide();
        found->second->show();
        WatchAvailability();
        return true;
      case NIM_MODIFY:
        if (found == icons_.end()) return false;
        Apply(*found->second, data);
        return true;
      case NIM_DELETE:
        if (found == icons_.end()) return false;
        delete found->second;
        icons_.erase(found);
        if (icons_.empty()) StopWatching();
        return true;
      default:
        return false;
    }
  }

  // Asked when it matters (a window about to go into the area), so nothing
  // polls while no icon is shown.
  bool Available() override { return QSystemTrayIcon::isSystemTrayAvailable(); }

 private:
  // Owned by the toolkit's application, so an icon left at exit goes with
  // it, never after it.
  QSystemTrayIcon* MakeIcon(const NOTIFYICONDATA& data) {
    auto* icon = new QSystemTrayIcon(QCoreApplication::instance());
    const HWND window = data.hWnd;
    const UINT id = data.uID;
    const UINT callback = data.uCallbackMessage;
    auto send = [window, id, callback](UINT mouse) {
      SendMessage(window, callback, id, static_cast<LPARAM>(mouse));
    };
    // A click waits out the double-click time, so that the two clicks of a
    // double click are not first taken for a click that opens a menu.
    auto* pendingClick = new QTimer(icon);
    pendingClick->setSingleShot(true);
    pendingClick->setInterval(QApplication::doubleClickInterval());
    QObject::connect(pendingClick, &QTimer::timeout, icon, [send] {
      send(WM_LBUTTONDOWN);
      send(WM_LBUTTONUP);
    });
    QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                     [send, pendingClick](QSystemTrayIcon::ActivationReason reason) {
                       switch (reason) {
                         case QSystemTrayIcon::Trigger:
                           pendingClick->start();
                           break;
                         case QSystemTrayIcon::DoubleClick:
                           pendingClick->stop();
                           send(WM_LBUTTONDBLCLK);
                           break;
                         case QSystemTrayIcon::Context:
                           send(WM_RBUTTONDOWN);
                           send(WM_RBUTTONUP);
                           break;
                         case QSystemTrayIcon::MiddleClick:
                           send(WM_MBUTTONDOWN);
                           send(WM_MBUTTONUP);
                           break;
                         default:
                           break;
                       }
                     });
    QObject::connect(icon, &QSystemTrayIcon::messageClicked, icon,
                     [send] { send(NIN_BALLOONUSERCLICK); });
    return icon;
  }

  static void Apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data) {
    if ((data.uFlags & NIF_ICON) != 0) icon.setIcon(QIcon(Text(data.hIcon)));
    if ((data.uFlags & NIF_TIP) != 0) icon.setToolTip(Text(data.szTip));
    if ((data.uFlags & NIF_INFO) != 0 && !data.szInfo.empty()) {
      static const QSystemTrayIcon::MessageIcon kinds[] = {
          QSystemTrayIcon::NoIcon, QSystemTrayIcon::Information, QSystemTrayIcon::Warning,
          QSystemTrayIcon::Critical};
      const DWORD kind = data.dwInfoFlags & 0x0F;
      icon.showMessage(Text(data.szInfoTitle), Text(data.szInfo),
                       kind < 4 ? kinds[kind] : QSystemTrayIcon::NoIcon,
                       data.uTimeout == 0 ? 10000 : static_cast<int>(data.uTimeout));
    }
  }

  // While an icon is shown, a notification area that comes or goes is told
  // to every top-level window, as the desktop the program was made for tells
  // of a new taskbar: a window hidden in an area that went must come back.
  // Asking costs a round trip to the display, so it stops with the last icon.
  void WatchAvailability() {
    if (watch_ != nullptr) return;
    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    watch_ = new QTimer(QCoreApplication::instance());
    QObject::connect(watch_, &QTimer::timeout, watch_, [this] {
      const bool now = QSystemTrayIcon::isSystemTrayAvailable();
      if (now == available_) return;
      available_ = now;
      PostMessage(HWND_BROADCAST,
                  RegisterWindowMessage(now ? TaskbarCreatedName : NotificationAreaGoneName), 0, 0);
    });
    watch_->start(1000);
  }

  void StopWatching() { delete watch_.data(); }

  std::map<std::pair<HWND, UINT>, QSystemTrayIcon*> icons_;
  // Goes with the toolkit's application, which a test may make anew.
  QPointer<QTimer> watch_;
  bool available_ = false;
};

TNotifyIconService* service = nullptr;

TNotifyIconService& Service() {
  static TDesktopIcons desktop;
  return service != nullptr ? *service : desktop;
}

}  // namespace

bool Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA& data) {
  return Service().Notify(message, data);
}

bool NotificationAreaAvailable() {
  return Service().Available();
}

void SetNotifyIconService(TNotifyIconService* replacement) {
  service = replacement;
}

}  // namespace tidewatch
