#include "widgets/Label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "app/QtBridge.h"

namespace tidewatch {

namespace {
class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(TLabel* label) : label_(label) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QString text = ToQString(label_->Caption());
    text.remove(QLatin1Char('&'));
    painter.setFont(font());
    QRect area = rect();
    if (label_->ShadowColor() != clNone) {
      painter.setPen(ToQColor(label_->ShadowColor()));
      painter.drawText(area.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text);
    }
    painter.setPen(ToQColor(label_->Font().Color));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, text);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      label_->Click();
    }
  }

 private:
  TLabel* label_;
};
}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetWidget(new LabelWidget(this));
  SetTransparent(true);
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent) {
    Widget()->setAutoFillBackground(false);
  } else {
    ColorChanged();
  }
}

void TLabel::SetShadowColor(TColor color) {
  shadowColor_ = color;
  Widget()->update();
}

void TLabel::CaptionChanged() {
  Widget()->update();
}

}  // namespace tidewatch
