/*
 * Applies one look to every tooltip of the program when constructed. The application style becomes
 * a proxy that reports the chosen wake-up delay, and the tooltip font and background colour are
 * set for the whole program. Only the delay is kept, for Delay().
 */
#include "widgets/BalloonHints.h"

#include <QApplication>
#include <QProxyStyle>
#include <QToolTip>

#include "app/QtBridge.h"

namespace tidewatch {

namespace {
class HintStyle : public QProxyStyle {
 public:
  explicit HintStyle(int delay) : delay_(delay) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return delay_;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  int delay_;
};
}  // namespace

TBalloonHints::TBalloonHints(TComponent* owner, int delay) : TComponent(owner), delay_(delay) {
  // Without a QApplication there are no styles or tooltips to set, so nothing is changed.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  QApplication::setStyle(new HintStyle(delay));
  QToolTip::setFont(ToQFont(TFont{}));
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, ToQColor(clInfoBk));
  QToolTip::setPalette(palette);
}

}  // namespace tidewatch
