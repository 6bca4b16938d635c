#include "widgets/RichText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "app/QtBridge.h"

namespace tidewatch {

namespace {
constexpr int kFrame = 1;

QFont RunFont(const TFont& labelFont, const TTextRun& run) {
  TFont font = labelFont;
  font.Color = run.Color;
  font.Style = run.Style;
  return ToQFont(font);
}

// Lays a run out from `x` and returns where it ends; draws it when given a
// painter. The captions were written for the code page's fonts, where a blank
// is half as wide as the font is high and a user-defined character shows as
// a blank as wide as an ideograph; blanks are spaced that way here too, so
// indents made of them still line up, and the substitute fonts' boxes for
// those characters never show.
int LayOutRun(const TTextRun& run, const QFont& font, int height, int x, QPainter* painter,
              int baseline) {
  QFontMetrics metrics(font);
  QString text = ToQString(run.Text);
  QString piece;
  auto flush = [&] {
    if (piece.isEmpty()) return;
    if (painter != nullptr) painter->drawText(x, baseline, piece);
    x += metrics.horizontalAdvance(piece);
    piece.clear();
  };
  for (QChar c : text) {
    if (c == QLatin1Char(' ')) {
      flush();
      x += height / 2;
    } else if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) {
      flush();
      x += height;
    } else {
      piece += c;
    }
  }
  flush();
  return x;
}

class RichTextWidget : public QWidget {
 public:
  explicit RichTextWidget(TRichText* control) : control_(control) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    constexpr int shadow = TRichText::ShadowWidth;
    QPainter painter(this);
    QRect box(0, 0, width() - shadow, height() - shadow);
    painter.fillRect(box, ToQColor(control_->Color()));
    painter.setPen(QApplication::palette().color(QPalette::Dark));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    QBrush dots(ToQColor(clSilver), Qt::Dense4Pattern);
    painter.fillRect(QRect(width() - shadow, shadow, shadow, height() - shadow), dots);
    painter.fillRect(QRect(shadow, height() - shadow, width() - 2 * shadow, shadow), dots);

    QRect text = box.adjusted(kFrame + TRichText::MarginHorz, kFrame + TRichText::MarginVert,
                              -kFrame - TRichText::MarginHorz, -kFrame - TRichText::MarginVert);
    painter.setClipRect(text);
    const TFont& labelFont = control_->Font();
    QFontMetrics labelMetrics(ToQFont(labelFont));
    int lineHeight = control_->LineHeight();
    // Centres the font's ascent and descent on the line, which puts the
    // ideographs' em box on it.
    int baseline = (lineHeight + labelMetrics.ascent() - labelMetrics.descent()) / 2;
    int y = text.top();
    for (const TTextLine& line : control_->Lines()) {
      int x = text.left();
      for (const TTextRun& run : line) {
        QFont font = RunFont(labelFont, run);
        painter.setFont(font);
        painter.setPen(ToQColor(run.Color));
        x = LayOutRun(run, font, labelFont.Height, x, &painter, y + baseline);
      }
      y += lineHeight;
    }
  }

 private:
  TRichText* control_;
};
}  // namespace

TRichText::TRichText(TComponent* owner) : TControl(owner) {
  SetWidget(new RichTextWidget(this));
  FitToLines();
}

int TRichText::LineWidth(const TTextLine& line) const {
  int x = 0;
  for (const TTextRun& run : line) {
    x = LayOutRun(run, RunFont(Font(), run), Font().Height, x, nullptr, 0);
  }
  return x;
}

void TRichText::SetBounds(int left, int top, int width, int) {
  layoutWidth_ = width;
  int widest = 0;
  for (const TTextLine& line : lines_) widest = std::max(widest, LineWidth(line));
  int around = 2 * (kFrame + MarginHorz) + ShadowWidth;
  int height =
      static_cast<int>(lines_.size()) * LineHeight() + 2 * (kFrame + MarginVert) + ShadowWidth;
  TControl::SetBounds(left, top, std::max(width, widest + around), height);
}

void TRichText::SetLines(std::vector<TTextLine> lines) {
  lines_ = std::move(lines);
  FitToLines();
  Widget()->update();
}

void TRichText::ColorChanged() {
  // The box is filled by hand: the shadow band beside it shows the parent.
  Widget()->update();
}

void TRichText::FontChanged() {
  TControl::FontChanged();
  FitToLines();
}

void TRichText::FitToLines() {
  SetBounds(Left(), Top(), layoutWidth_, Height());
}

}  // namespace tidewatch
