/*
 * Draws a caption as a clickable link and hands its address to the desktop. URLLabelWidget paints
 * the text in the colour TextColor gives and passes a left release inside it to Click. Click runs
 * the base click and opens the URL, or the caption when the URL is blank, through ShellOpen. It
 * marks the label visited only if ShellOpen reports success. Caption and font changes re-measure
 * the caption, since SetBounds takes the width from it.
 */
#include "widgets/URLLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cctype>

#include "app/QtBridge.h"
#include "platform/shell/ShellExecute.h"

namespace tidewatch {

namespace {
constexpr TColor kVisitedColour = RGB(0x80, 0x00, 0x80);

class URLLabelWidget : public QWidget {
 public:
  explicit URLLabelWidget(TURLLabel* label) : label_(label) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    QString text = ToQString(label_->Caption());
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (label_->TextStyle() == tsRaised) {
      painter.setPen(QApplication::palette().color(QPalette::Light));
      // The highlight is drawn first, one pixel up and left, so the real text covers all but its
      // edge.
      painter.drawText(rect().translated(-1, -1), flags, text);
    }
    painter.setPen(ToQColor(label_->TextColor()));
    painter.drawText(rect(), flags, text);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Releasing outside the label cancels the click, even after a press inside.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      label_->Click();
    }
  }

 private:
  TURLLabel* label_;
};

bool IsBlank(const std::string& text) {
  // True for empty text too; bytes go through unsigned char, so values above 127 never reach
  // isspace as negatives.
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

TURLLabel::TURLLabel(TComponent* owner) : TControl(owner) {
  SetWidget(new URLLabelWidget(this));
  SetCursor(crHandPoint);
}

void TURLLabel::SetTextStyle(TTextStyle style) {
  textStyle_ = style;
  Widget()->update();
}

void TURLLabel::SetBounds(int left, int top, int, int height) {
  TControl::SetBounds(
      left, top, QFontMetrics(ToQFont(Font())).horizontalAdvance(ToQString(Caption())), height);
}

void TURLLabel::FitToCaption() {
  SetBounds(Left(), Top(), Width(), Height());
}

TColor TURLLabel::TextColor() const {
  return visited_ ? kVisitedColour : Font().Color;
}

void TURLLabel::Click() {
  TControl::Click();
  if (ShellOpen(IsBlank(url_) ? Caption() : url_)) {
    visited_ = true;
    Widget()->update();
  }
}

void TURLLabel::CaptionChanged() {
  FitToCaption();
  Widget()->update();
}

void TURLLabel::FontChanged() {
  TControl::FontChanged();
  FitToCaption();
  Widget()->update();
}

}  // namespace tidewatch
