#include "widgets/Label.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include "app/QtBridge.h"

namespace tidewatch {

namespace {
QString ShownText(const TLabel& label) {
  return ToQString(label.Caption()).remove(QLatin1Char('&'));
}

class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(TLabel* label) : label_(label) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QString text = ShownText(*label_);
    if (label_->CaptionCut()) {
      text = fontMetrics().elidedText(text, Qt::ElideRight, width() - 1, Qt::TextSingleLine);
    }
    painter.setFont(font());
    QRect area = rect();
    if (label_->ShadowColor() != clNone) {
      painter.setPen(ToQColor(label_->ShadowColor()));
      painter.drawText(area.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text);
    }
    painter.setPen(ToQColor(label_->Font().Color));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, text);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      std::string hint = label_->ShownHint();
      if (hint.empty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToQString(hint), this);
      }
      return true;
    }
    return QWidget::event(event);
  }
  void enterEvent(QEnterEvent*) override { label_->OnMouseEnter(label_); }
  void leaveEvent(QEvent*) override { label_->OnMouseLeave(label_); }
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

void TLabel::SetEllipsis(bool ellipsis) {
  ellipsis_ = ellipsis;
  Widget()->update();
}

bool TLabel::CaptionCut() const {
  // The shadow takes one pixel more.
  return ellipsis_ &&
         Widget()->fontMetrics().horizontalAdvance(ShownText(*this)) > Widget()->width() - 1;
}

std::string TLabel::ShownHint() const {
  if (!ShowHint()) return {};
  return CaptionCut() ? Caption() : Hint();
}

}  // namespace tidewatch
