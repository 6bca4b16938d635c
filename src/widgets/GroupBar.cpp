/*
 * Draws a bar of captioned groups stacked top to bottom, each with clickable entries, all inside
 * one custom widget, and exposes those drawn entries to screen readers. TGroupBar keeps the
 * groups, and each TGroup keeps its entries. All placement comes from GroupTop, GroupRect and
 * ItemRect, which painting, hit testing, clicks and accessibility rectangles share, so a change
 * there moves all of them together. Adding a group or entry repaints the bar. The accessibility
 * factory is installed when the first bar is built and makes an interface for each BarWidget.
 */
#include "widgets/GroupBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "app/Application.h"
#include "app/QtBridge.h"
#include "widgets/ImageList.h"

namespace tidewatch {

namespace {

// Space above, left and right of each group, and between one group and the next.
constexpr int kBorder = 8;
// Height of the gradient caption strip at the top of each group's frame; a group's height includes
// it.
constexpr int kCaptionHeight = 22;
// Four entries fit a group 108 high, three one 88 high.
constexpr int kItemHeight = 18;
constexpr int kItemGap = 2;
// Gap between a group's caption strip and its first entry.
constexpr int kItemsTop = 6;

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width, r.Height);
}

// Paints the groups and their entries itself: one widget for the whole bar
// keeps a window of many entries cheap to build.
class BarWidget : public QWidget {
 public:
  // Mouse tracking delivers moves without a pressed button, which the hover highlight needs.
  explicit BarWidget(TGroupBar* bar) : bar_(bar) { setMouseTracking(true); }
  TGroupBar* Bar() const { return bar_; }

  // Hit test over every entry of every group, using the same ItemRect the painting uses; returns
  // null when the point is on no entry.
  TGroupItem* ItemAt(QPoint point) const {
    for (TGroup* group : bar_->Groups()) {
      for (TGroupItem* item : group->Items()) {
        if (ToQRect(bar_->ItemRect(item)).contains(point)) return item;
      }
    }
    return nullptr;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (TGroup* group : bar_->Groups()) {
      QRect frame = ToQRect(bar_->GroupRect(group));
      int top = frame.top();
      int width = frame.width();
      QColor colour = ToQColor(group->Color());
      // The half-pixel offset puts one-pixel antialiased lines on pixel centres, and the one pixel
      // less in width and height keeps the stroke inside the group's area.
      QRectF whole(frame.left() + 0.5, top + 0.5, width - 1, frame.height() - 1);
      QPainterPath outline;
      outline.addRoundedRect(whole, 4, 4);
      // The group is filled white, then its caption strip is filled over it with a gradient from
      // the group colour to a lighter tone, and the outline is stroked last so it lies over both
      // fills.
      painter.fillPath(outline, Qt::white);
      QPainterPath caption;
      caption.addRoundedRect(QRectF(whole.left(), whole.top(), whole.width(), kCaptionHeight), 4,
                             4);
      QLinearGradient gradient(whole.topLeft(), whole.topRight());
      gradient.setColorAt(0, colour);
      gradient.setColorAt(1, colour.lighter(125));
      painter.fillPath(caption, gradient);
      painter.setPen(colour.darker(115));
      painter.drawPath(outline);

      QFont bold = font();
      bold.setBold(true);
      painter.setFont(bold);
      painter.setPen(Qt::black);
      // Caption text starts 16 from the bar's left edge, 8 inside a frame that begins at kBorder.
      painter.drawText(QRect(kBorder + 8, top, width - 16, kCaptionHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, ToQString(group->Caption()));
      painter.setFont(font());
      for (TGroupItem* item : group->Items()) {
        QRect r = ToQRect(bar_->ItemRect(item));
        const QPixmap* icon = bar_->SmallImages() != nullptr
                                  ? bar_->SmallImages()->Picture(item->ImageIndex())
                                  : nullptr;
        // Icons are taken as 16 high and are centred in the 18-high entry, one pixel down; with no
        // image list or no picture, the gap stays empty.
        if (icon != nullptr) painter.drawPixmap(r.left(), r.top() + (r.height() - 16) / 2, *icon);
        // The hovered entry is drawn blue and underlined like a link; its text starts 20 in, past
        // the icon.
        painter.setPen(item == hot_ ? QColor(0, 0, 0xFF) : QColor(0, 0, 0));
        QFont face = font();
        face.setUnderline(item == hot_);
        painter.setFont(face);
        painter.drawText(r.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         ToQString(item->Caption()));
      }
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    TGroupItem* hot = ItemAt(event->position().toPoint());
    // Repaints only when the hovered entry changes, not on every move.
    if (hot != hot_) {
      hot_ = hot;
      setCursor(hot != nullptr ? Qt::PointingHandCursor : Qt::ArrowCursor);
      update();
    }
  }

  void leaveEvent(QEvent*) override {
    hot_ = nullptr;
    update();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // The click fires when the left button is released over an entry; where the press happened is
    // not checked.
    if (event->button() != Qt::LeftButton) return;
    if (TGroupItem* item = ItemAt(event->position().toPoint())) item->Click();
  }

 private:
  TGroupBar* bar_;
  TGroupItem* hot_ = nullptr;
};

// An entry as a screen reader sees it: a list item named by its caption.
class ItemAccessible : public QAccessibleInterface {
 public:
  // Entries are not QObjects, so this interface has no object; it reports its parent bar and its
  // own rectangle itself.
  ItemAccessible(QAccessibleInterface* bar, QWidget* widget, TGroupItem* item)
      : bar_(bar), widget_(widget), item_(item) {}
  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override { return bar_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? ToQString(item_->Caption()) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  // ItemRect is in bar coordinates, while screen readers take screen coordinates, hence the
  // top-left corner is mapped to global.
  QRect rect() const override {
    QRect r = ToQRect(item_->Group()->Bar()->ItemRect(item_));
    return QRect(widget_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override { return {}; }

 private:
  QAccessibleInterface* bar_;
  QWidget* widget_;
  TGroupItem* item_;
};

// The bar as a list of its entries, which are drawn, not widgets. Entries
// are announced as the bar has them when asked; a bar only ever gains some.
class BarAccessible : public QAccessibleWidget {
 public:
  BarAccessible(BarWidget* widget, TGroupBar* bar)
      : QAccessibleWidget(widget, QAccessible::List), widget_(widget), bar_(bar) {}
  // Entry interfaces were registered with QAccessible, so they are deleted through it by their
  // ids.
  ~BarAccessible() override {
    for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
  }
  int childCount() const override { return static_cast<int>(Entries().size()); }
  QAccessibleInterface* child(int index) const override {
    return index >= 0 && index < childCount() ? Entries()[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QAccessibleInterface*>& entries = Entries();
    auto found = std::find(entries.begin(), entries.end(), child);
    return found != entries.end() ? static_cast<int>(found - entries.begin()) : -1;
  }

 private:
  // Interfaces are matched to entries by their position in bar order: the first N entries reuse
  // the N interfaces built earlier, and each later entry gets a newly registered one.
  const std::vector<QAccessibleInterface*>& Entries() const {
    size_t index = 0;
    for (TGroup* group : bar_->Groups()) {
      for (TGroupItem* item : group->Items()) {
        if (index++ < entries_.size()) continue;
        auto* entry = new ItemAccessible(const_cast<BarAccessible*>(this), widget_, item);
        ids_.push_back(QAccessible::registerAccessibleInterface(entry));
        entries_.push_back(entry);
      }
    }
    return entries_;
  }

  QWidget* widget_;
  TGroupBar* bar_;
  mutable std::vector<QAccessibleInterface*> entries_;
  mutable std::vector<QAccessible::Id> ids_;
};

// Qt asks this for every QObject; only a BarWidget gets an interface, and returning null leaves
// other objects to Qt's other factories.
QAccessibleInterface* BarFactory(const QString&, QObject* object) {
  auto* widget = dynamic_cast<BarWidget*>(object);
  return widget != nullptr ? new BarAccessible(widget, widget->Bar()) : nullptr;
}

}  // namespace

TGroupItem::TGroupItem(TGroup* group, const std::string& caption, int imageIndex, int tag)
    : TComponent(group), group_(group), caption_(caption), imageIndex_(imageIndex), tag_(tag) {}

void TGroupItem::Click() {
  Guarded(this, [this] { OnClick(this); });
}

TGroup::TGroup(TGroupBar* bar, const std::string& caption, TColor color, int height)
    : TComponent(bar), bar_(bar), caption_(caption), color_(color), height_(height) {}

TGroupItem* TGroup::AddItem(const std::string& caption, int imageIndex, int tag) {
  auto* item = new TGroupItem(this, caption, imageIndex, tag);
  items_.push_back(item);
  // Repaints the bar so the new entry shows at once.
  bar_->Widget()->update();
  return item;
}

TGroupBar::TGroupBar(TComponent* owner) : TWinControl(owner) {
  // The static initialiser runs once per process, so the factory is installed once however many
  // bars are built.
  static const bool announced = [] {
    QAccessible::installFactory(BarFactory);
    return true;
  }();
  (void)announced;
  SetWidget(new BarWidget(this));
  SetColor(RGB(0xF7, 0xF6, 0xF5));
}

TGroup* TGroupBar::AddGroup(const std::string& caption, TColor color, int height) {
  auto* group = new TGroup(this, caption, color, height);
  groups_.push_back(group);
  Widget()->update();
  return group;
}

// Walks the groups in order, adding each height plus kBorder. With a first group 108 high, the
// first content top is 8 + 22 = 30 and the second is 8 + 108 + 8 + 22 = 146. A group not in the
// bar gets the top just below the last group, with no caption added.
int TGroupBar::GroupTop(const TGroup* group) const {
  int top = kBorder;
  for (const TGroup* g : groups_) {
    if (g == group) return top + kCaptionHeight;
    top += g->Height() + kBorder;
  }
  return top;
}

// The frame starts kCaptionHeight above the content top, so the first group's frame begins at y 8
// and its given height includes the caption.
TRect TGroupBar::GroupRect(const TGroup* group) const {
  return {kBorder, GroupTop(group) - kCaptionHeight, Width() - 2 * kBorder, group->Height()};
}

// Entries stack below the content top 18 + 2 apart. In the first group they start at y 36, 56, 76
// and 96, and the fourth ends at 114, inside a 108-high frame that ends at 116. An entry not found
// in its group lands below the last one.
TRect TGroupBar::ItemRect(const TGroupItem* item) const {
  const TGroup* group = item->Group();
  int top = GroupTop(group) + kItemsTop;
  for (const TGroupItem* i : group->Items()) {
    if (i == item) break;
    top += kItemHeight + kItemGap;
  }
  // Entries are inset 6 from each side of the group's frame.
  return {kBorder + 6, top, Width() - 2 * kBorder - 12, kItemHeight};
}

}  // namespace tidewatch
