#include "widgets/ProgressBar.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "app/QtBridge.h"

namespace tidewatch {

namespace {

// Solid fills and one line of text, nothing beneath it painted again: the
// style's bar and the panel's rounded edges go through the raster engine's
// thread pool, and each wait on that pool stalls the update it reports on.
class BarWidget : public QWidget {
 public:
  explicit BarWidget(const TProgressBar* bar) : bar_(bar) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    QRect inner = rect().adjusted(1, 1, -1, -1);
    QRect done = inner;
    done.setWidth(inner.width() * bar_->Percent() / 100);
    QRect left = inner;
    left.setLeft(done.right() + 1);
    painter.fillRect(done, ToQColor(clHighlight));
    painter.fillRect(left, Qt::white);
    // The figure reads across the edge of the fill: light on it, dark beside.
    QString text = QString::number(bar_->Percent()) + QLatin1Char('%');
    painter.setFont(font());
    painter.setClipRect(left);
    painter.setPen(Qt::black);
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.setClipRect(done);
    painter.setPen(ToQColor(clHighlightText));
    painter.drawText(inner, Qt::AlignCenter, text);
  }

 private:
  const TProgressBar* bar_;
};

}  // namespace

TProgressBar::TProgressBar(TComponent* owner) : TControl(owner) {
  SetWidget(new BarWidget(this));
}

void TProgressBar::SetPercent(int percent) {
  int before = percent_;
  percent_ = std::clamp(percent, 0, 100);
  if (percent_ != before) Widget()->update();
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
