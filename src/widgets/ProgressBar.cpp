#include "widgets/ProgressBar.h"

#include <QPainter>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>

#include "app/QtBridge.h"

namespace tidewatch {

TProgressBar::TProgressBar(TComponent* owner) : TControl(owner) {
  auto* bar = new QProgressBar;
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(true);
  bar->setFormat(QStringLiteral("%p%"));
  bar->setAlignment(Qt::AlignCenter);
  SetWidget(bar);
}

void TProgressBar::SetPercent(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  static_cast<QProgressBar*>(Widget())->setValue(percent_);
  OnChange(this);
}

namespace {
class PanelWidget : public QWidget {
 public:
  explicit PanelWidget(TProgressPanel* panel) : panel_(panel) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ToQColor(panel_->Color()));
    QRectF inner = QRectF(rect()).adjusted(4.5, 4.5, -6.5, -6.5);
    painter.setPen(QPen(ToQColor(panel_->ShadowColor()), 2));
    painter.drawRoundedRect(inner.translated(2, 2), 6, 6);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(ToQColor(panel_->Color()));
    painter.drawRoundedRect(inner, 6, 6);
  }

 private:
  TProgressPanel* panel_;
};
}  // namespace

TProgressPanel::TProgressPanel(TComponent* owner) : TWinControl(owner) {
  SetWidget(new PanelWidget(this));
}

void TProgressPanel::SetShadowColor(TColor color) {
  shadowColor_ = color;
  Widget()->update();
}

}  // namespace tidewatch
