/*
 * Both functions turn the target into a QUrl and hand it to the desktop, or hand the unchanged
 * string to a test's handler. ShellOpen refuses a scheme that is not allowed before either one
 * sees it, while ShellOpenFile applies no filter.
 */
#include "platform/shell/ShellExecute.h"

#include <QDesktopServices>
#include <QUrl>

namespace tidewatch {

namespace {
TShellOpenFunc& Handler() {
  static TShellOpenFunc handler;
  return handler;
}

bool Hand(const std::string& target, const QUrl& url) {
  if (Handler()) return Handler()(target);
  return QDesktopServices::openUrl(url);
}

// The scheme is lowered first, so "HTTPS:" passes. An address without a scheme is refused.
bool IsShellAddress(const QUrl& url) {
  QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}
}  // namespace

bool ShellOpen(const std::string& target) {
  QUrl url(QString::fromStdString(target), QUrl::TolerantMode);
  // Because of the short-circuit, a refused address never reaches the handler or the desktop.
  return IsShellAddress(url) && Hand(target, url);
}

bool ShellOpenFile(const std::string& path) {
  return Hand(path, QUrl::fromLocalFile(QString::fromStdString(path)));
}

void SetShellOpenHandler(TShellOpenFunc handler) {
  Handler() = std::move(handler);
}

}  // namespace tidewatch
