#include "platform/shell/ShellExecute.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
TShellOpenFunc& Handler() {
  static TShellOpenFunc handler;
  return handler;
}
}  // namespace

bool ShellOpen(const std::string& target) {
  if (Handler()) return Handler()(target);
  QString text = QString::fromStdString(target);
  QUrl url = text.contains(QLatin1String("://")) ? QUrl(text, QUrl::TolerantMode)
                                                 : QUrl::fromLocalFile(text);
  return QDesktopServices::openUrl(url);
}

void SetShellOpenHandler(TShellOpenFunc handler) {
  Handler() = std::move(handler);
}
