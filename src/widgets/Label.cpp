/*
 * Draws a label's caption through a QTextLayout, optionally with a shadow and a trailing ellipsis.
 * The widget keeps one layout and redoes it only after Invalidate or when its width or font
 * changes; TLabel invalidates on caption or ellipsis changes, while a new shadow colour only
 * repaints. Hover, click and tooltip events go back to the TLabel, whose ShownHint chooses between
 * the whole caption and the hint.
 */
#include "widgets/Label.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>
#include <cmath>

#include "app/QtBridge.h"

namespace tidewatch {

namespace {
QString ShownText(const TLabel& label) {
  // Every '&' is dropped, so a caption "A&&B" shows as "AB".
  return ToQString(label.Caption()).remove(QLatin1Char('&'));
}

class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(TLabel* label) : label_(label) {}
  // What the label shows has changed.
  void Invalidate() {
    laidOut_ = false;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    const QTextLayout& text = Layout();
    // The shadow is drawn first, one pixel right and down, so the text is painted over it.
    if (label_->ShadowColor() != clNone) {
      painter.setPen(ToQColor(label_->ShadowColor()));
      Draw(painter, text, QPointF(1, 1));
    }
    painter.setPen(ToQColor(label_->Font().Color));
    Draw(painter, text, QPointF(0, 0));
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      std::string hint = label_->ShownHint();
      if (hint.empty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToQString(hint), this);
      }
      // The event counts as handled either way, so an empty hint hides any tooltip still shown.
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
  // The text laid out as QPainter::drawText lays out a top-left aligned
  // text, but once per caption, width and font rather than for every draw:
  // shaping Chinese text is most of what a repaint costs, and the shadow
  // would shape it a second time.
  const QTextLayout& Layout() {
    if (laidOut_ && width() == width_ && font() == layout_.font()) return layout_;
    laidOut_ = true;
    width_ = width();
    QString text = ShownText(*label_);
    // The cut is measured against the width minus one, as CaptionCut does, leaving the shadow's
    // pixel free.
    if (label_->CaptionCut()) {
      text = fontMetrics().elidedText(text, Qt::ElideRight, width() - 1, Qt::TextSingleLine);
    }
    // Newlines become Unicode line separators, which QTextLayout breaks lines on within one
    // paragraph.
    layout_.setText(text.replace(QLatin1Char('\n'), QChar::LineSeparator));
    layout_.setFont(font());
    layout_.setCacheEnabled(true);
    const qreal leading = fontMetrics().leading();
    // Starting at minus the leading puts the first line at 0; each later line starts at the
    // previous bottom plus the leading, rounded up. With leading 1 and line height 15.5, lines sit
    // at 0 and 17.
    qreal height = -leading;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
      line.setLineWidth(kUnbounded);
      height = std::ceil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.height();
    }
    layout_.endLayout();
    return layout_;
  }

  static void Draw(QPainter& painter, const QTextLayout& text, QPointF at) {
    for (int i = 0; i < text.lineCount(); ++i) text.lineAt(i).draw(&painter, at);
  }

  // A line that never wraps.
  static constexpr qreal kUnbounded = 0x01000000;
  TLabel* label_;
  bool laidOut_ = false;
  int width_ = 0;
  QTextLayout layout_;
};
}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetWidget(new LabelWidget(this));
  // Labels start transparent, so the parent's background shows around the text.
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
  static_cast<LabelWidget*>(Widget())->Invalidate();
}

void TLabel::SetEllipsis(bool ellipsis) {
  ellipsis_ = ellipsis;
  static_cast<LabelWidget*>(Widget())->Invalidate();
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
