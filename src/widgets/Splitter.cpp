/*
 * Stacks two panes in one control with a draggable bar between them. SplitterWidget re-runs
 * Arrange on every resize. Bar paints the divider. A press away from its centre hot spot becomes
 * DragTo calls, and a press and release both on the spot become HotSpotClick. Each position read
 * goes through Clamp, and Arrange then places the upper pane, the bar and the lower pane top to
 * bottom.
 */
#include "widgets/Splitter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "app/Application.h"
#include "widgets/Panel.h"

namespace tidewatch {

namespace {

constexpr int kHotSpotLength = 60;

class SplitterWidget : public QWidget {
 public:
  explicit SplitterWidget(TSplitter* splitter) : splitter_(splitter) {}

 protected:
  void resizeEvent(QResizeEvent*) override { splitter_->Arrange(); }

 private:
  TSplitter* splitter_;
};

class Bar : public QWidget {
 public:
  Bar(TSplitter* splitter, QWidget* parent) : QWidget(parent), splitter_(splitter) {
    setCursor(Qt::SplitVCursor);
    setMouseTracking(true);
  }

 protected:
  QRect HotSpot() const {
    // A bar 600 wide gives a spot from x=270 to x=329.
    return QRect((width() - kHotSpotLength) / 2, 0, kHotSpotLength, height());
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    QRect spot = HotSpot().adjusted(0, 1, 0, -1);
    painter.fillRect(spot, palette().color(QPalette::Midlight));
    painter.setPen(palette().color(QPalette::Dark));
    for (int x = spot.left() + 4; x < spot.right() - 2; x += 3) {
      painter.drawPoint(x, spot.center().y());
    }
    // The arrow says where the next click sends the bar.
    int cx = spot.center().x(), cy = spot.center().y();
    QPolygon arrow;
    // When collapsed, the next click lowers the bar, so the triangle points down.
    if (splitter_->HotSpotCollapsed()) {
      arrow << QPoint(cx - 3, cy - 1) << QPoint(cx + 3, cy - 1) << QPoint(cx, cy + 2);
    } else {
      arrow << QPoint(cx - 3, cy + 1) << QPoint(cx + 3, cy + 1) << QPoint(cx, cy - 2);
    }
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPolygon(arrow);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    setCursor(HotSpot().contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                              : Qt::SplitVCursor);
    if (dragging_) {
      // Keeps the pointer where it grabbed the bar: grabbed 3 pixels down, a pointer at 203 puts
      // the bar at 200.
      int y = mapToParent(event->position().toPoint()).y() - grabOffset_;
      splitter_->DragTo(y);
      moved_ = true;
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    pressedOnSpot_ = HotSpot().contains(event->position().toPoint());
    // A press on the hot spot never drags; it only arms a click that fires if the release is on
    // the spot too.
    dragging_ = !pressedOnSpot_;
    moved_ = false;
    grabOffset_ = event->position().toPoint().y();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    if (pressedOnSpot_ && HotSpot().contains(event->position().toPoint())) {
      Guarded(splitter_, [this] { splitter_->HotSpotClick(); });
    }
    dragging_ = pressedOnSpot_ = false;
    update();
  }

 private:
  TSplitter* splitter_;
  bool dragging_ = false;
  bool pressedOnSpot_ = false;
  bool moved_ = false;
  int grabOffset_ = 0;
};

}  // namespace

TSplitter::TSplitter(TComponent* owner) : TWinControl(owner) {
  SetWidget(new SplitterWidget(this));
  upper_ = new TPanel(this);
  upper_->SetParent(this);
  lower_ = new TPanel(this);
  lower_->SetParent(this);
  bar_ = new Bar(this, Widget());
}

void TSplitter::SetBarSize(int size) {
  barSize_ = size;
  Arrange();
}

void TSplitter::SetMinimums(int upper, int lower) {
  minUpper_ = upper;
  // The panes move only at the next Arrange.
  minLower_ = lower;
}

int TSplitter::Clamp(int position) const {
  // The upper minimum wins when both cannot hold: at height 250 with a 7-pixel bar and a lower
  // minimum of 200, highest is 43, so 60 is returned and the lower pane gets 183.
  int highest = Height() - barSize_ - minLower_;
  return std::max(minUpper_, std::min(position, highest));
}

void TSplitter::SetPosition(int position) {
  position_ = Clamp(position);
  Arrange();
}

void TSplitter::DragTo(int position) {
  // A drag drops any collapse, so the next hot spot click collapses again.
  restore_ = -1;
  SetPosition(position);
}

void TSplitter::HotSpotClick() {
  if (restore_ >= 0) {
    int back = restore_;
    restore_ = -1;
    SetPosition(back);
  } else {
    restore_ = Position();
    SetPosition(minUpper_);
  }
  bar_->update();
}

// A window made smaller takes from the upper pane first, so the lower pane
// keeps its minimum; made larger again, the bar goes back where it was put.
void TSplitter::Arrange() {
  int width = Width();
  int position = Position();
  upper_->SetBounds(0, 0, width, position);
  bar_->setGeometry(0, position, width, barSize_);
  // Clamped at zero for a control shorter than the upper minimum plus the bar.
  lower_->SetBounds(0, position + barSize_, width, std::max(0, Height() - position - barSize_));
}

}  // namespace tidewatch
