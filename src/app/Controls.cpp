/*
 * Binds the component controls to Qt widgets. Each TControl keeps its own bounds, visibility,
 * caption, hint, colour, font and cursor, and pushes each change to its widget once one is set.
 * TWinControl keeps the list of child controls and lays them out in AlignControls. That layout
 * runs after a child's parent, alignment, visibility or aligned bounds change, and through
 * ResizeWatch whenever the container's widget is resized. Free functions turn the layouts'
 * colours, fonts, cursors and shift state into Qt values, and an accessibility factory gives
 * self-drawn widgets the role their control set.
 */
#include "app/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "app/Application.h"
#include "app/Fonts.h"
#include "app/QtBridge.h"

namespace tidewatch {

QColor ToQColor(TColor color) {
  // A colour with all the clSystemColor bits set names a system colour by its low byte, which is
  // looked up in the application palette; any index not listed falls back to Button. Every other
  // colour is read as plain red, green and blue bytes.
  if ((color & clSystemColor) == clSystemColor) {
    QPalette palette = QApplication::palette();
    switch (color & 0xFF) {
      case 13:
        return palette.color(QPalette::Highlight);
      case 14:
        return palette.color(QPalette::HighlightedText);
      case 5:
        return palette.color(QPalette::Base);
      case 8:
        return palette.color(QPalette::Text);
      case 24:
        return palette.color(QPalette::ToolTipBase);
      case 16:
        return palette.color(QPalette::Dark);
      case 18:
        return palette.color(QPalette::ButtonText);
      case 20:
        return palette.color(QPalette::Light);
      case 21:
        return palette.color(QPalette::Shadow);
      case 22:
        return palette.color(QPalette::Midlight);
      default:
        return palette.color(QPalette::Button);
    }
  }
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TShiftState KeyboardShiftState() {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  TShiftState state = 0;
  if (keys & Qt::ShiftModifier) state |= ssShift;
  if (keys & Qt::AltModifier) state |= ssAlt;
  if (keys & Qt::ControlModifier) state |= ssCtrl;
  return state;
}

QFont ToQFont(const TFont& font) {
  QFont f = LayoutFont(font.Name, font.Height);
  f.setBold((font.Style & fsBold) != 0);
  f.setItalic((font.Style & fsItalic) != 0);
  f.setUnderline((font.Style & fsUnderline) != 0);
  f.setStrikeOut((font.Style & fsStrikeOut) != 0);
  return f;
}

Qt::CursorShape ToQCursor(TCursor cursor) {
  switch (cursor) {
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    default:
      return Qt::ArrowCursor;
  }
}

namespace {
// Keeps aligned children in place when a container changes size.
class ResizeWatch : public QObject {
 public:
  ResizeWatch(TWinControl* control, QObject* parent) : QObject(parent), control_(control) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) control_->AlignControls();
    // Returning false never consumes the event, so the widget still handles its own resize.
    return false;
  }

 private:
  TWinControl* control_;
};
}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // Leaving the parent also re-runs its layout without this control.
  if (parent_ != nullptr) parent_->RemoveControl(this);
  // The widget may already be gone with a parent widget the toolkit destroyed.
  delete widget_;
}

void TControl::SetWidget(QWidget* widget) {
  widget_ = widget;
  // Closing the widget never deletes it; the control deletes it in its own destructor.
  widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  widget_->setFont(ToQFont(font_));
  // A container lays out its children again whenever its own widget resizes.
  if (auto* container = dynamic_cast<TWinControl*>(this)) container->WatchResize(widget_);
  // Clears the pointer when Qt destroys the widget, for instance with a parent widget, so the
  // setters and the destructor see null rather than a freed widget.
  QObject::connect(widget_, &QObject::destroyed, [this] { widget_ = nullptr; });
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_ != nullptr) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->InsertControl(this);
  if (widget_ != nullptr) {
    // A parented control lives in the parent's client widget, and one without a parent gets no
    // parent widget. setParent can hide the widget, so visibility is applied again afterwards.
    widget_->setParent(parent_ != nullptr ? parent_->ClientWidget() : nullptr);
    ApplyGeometry();
    widget_->setVisible(visible_);
  }
  if (parent_ != nullptr) parent_->AlignControls();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  // Negative sizes clamp to zero.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  if (parent_ != nullptr) {
    // The gaps are taken at the parent's current client size, for the anchor rules in
    // AlignControls. For example, left 10 and width 80 in a client 300 wide give rightGap 210.
    rightGap_ = parent_->ClientWidth() - (left_ + width_);
    bottomGap_ = parent_->ClientHeight() - (top_ + height_);
  }
  ApplyGeometry();
  // Only aligned controls trigger a layout; a plain or anchored control keeps the bounds just set.
  if (parent_ != nullptr && align_ != alNone) parent_->AlignControls();
}

void TControl::ApplyGeometry() {
  if (widget_ != nullptr) widget_->setGeometry(left_, top_, width_, height_);
}

void TControl::SyncBoundsFromWidget() {
  if (widget_ == nullptr) return;
  QRect g = widget_->geometry();
  left_ = g.left();
  top_ = g.top();
  width_ = g.width();
  height_ = g.height();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (parent_ != nullptr) parent_->AlignControls();
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  // Until the control has a parent its widget can only be hidden, never shown. Hiding always
  // applies.
  if (widget_ != nullptr && (parent_ != nullptr || !visible)) widget_->setVisible(visible);
  if (parent_ != nullptr && align_ != alNone) parent_->AlignControls();
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (widget_ != nullptr) widget_->setEnabled(enabled);
}

void TControl::SetCaption(const std::string& caption) {
  // An unchanged caption skips CaptionChanged.
  if (caption == caption_) return;
  caption_ = caption;
  CaptionChanged();
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  // With ShowHint off the tooltip is cleared but the hint text is kept, so SetShowHint(true) can
  // restore it.
  if (widget_ != nullptr) widget_->setToolTip(showHint_ ? ToQString(hint_) : QString());
}

void TControl::SetShowHint(bool show) {
  showHint_ = show;
  SetHint(hint_);
}

void TControl::SetColor(TColor color) {
  color_ = color;
  ColorChanged();
}

void TControl::ColorChanged() {
  // clNone leaves the widget's own background untouched.
  if (widget_ == nullptr || color_ == clNone) return;
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Window, ToQColor(color_));
  widget_->setPalette(palette);
  // The widget must fill its background itself for the Window colour to show.
  widget_->setAutoFillBackground(true);
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  FontChanged();
}

void TControl::FontChanged() {
  if (widget_ == nullptr) return;
  widget_->setFont(ToQFont(font_));
  QPalette palette = widget_->palette();
  // Both text roles take the font colour, so the colour holds whichever role the widget draws its
  // text with.
  palette.setColor(QPalette::WindowText, ToQColor(font_.Color));
  palette.setColor(QPalette::Text, ToQColor(font_.Color));
  widget_->setPalette(palette);
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (widget_ != nullptr) widget_->setCursor(ToQCursor(cursor));
}

void TControl::Click() {
  Guarded(this, [this] { OnClick(this); });
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Children can outlive the container. Clearing their parent keeps their own destructors from
  // calling RemoveControl on it.
  for (TControl* control : std::vector<TControl*>(controls_)) control->parent_ = nullptr;
}

int TWinControl::ClientWidth() const {
  // Without a client widget, the control's own size stands in.
  return ClientWidget() != nullptr ? ClientWidget()->contentsRect().width() : Width();
}

int TWinControl::ClientHeight() const {
  return ClientWidget() != nullptr ? ClientWidget()->contentsRect().height() : Height();
}

void TWinControl::WatchResize(QWidget* widget) {
  // The filter is made a child of the widget, so it is destroyed with it.
  widget->installEventFilter(new ResizeWatch(this, widget));
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  // Removal re-runs the layout, so the remaining aligned controls close the gap.
  AlignControls();
}

void TWinControl::AlignControls() {
  if (ClientWidget() == nullptr) return;
  // contentsRect leaves out the widget's margins; right and bottom are set one past the last
  // pixel.
  QRect area = ClientWidget()->contentsRect();
  int left = area.left(), top = area.top(), right = area.right() + 1, bottom = area.bottom() + 1;
  auto place = [](TControl* c, int l, int t, int w, int h) {
    c->left_ = l;
    c->top_ = t;
    c->width_ = std::max(0, w);
    c->height_ = std::max(0, h);
    c->ApplyGeometry();
  };
  // Each pass takes its strip from what earlier passes left. In a 400×300 area, a 30-high top bar
  // leaves top 30. A 100-wide left panel then gets height 270 and leaves left 100. A client
  // control then fills 300×270 from (100,30).
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      // Hidden controls take no space, and controls on the same side stack in list order.
      if (c->align_ != pass || !c->visible_) continue;
      switch (pass) {
        case alTop:
          place(c, left, top, right - left, c->height_);
          top += c->height_;
          break;
        case alBottom:
          place(c, left, bottom - c->height_, right - left, c->height_);
          bottom -= c->height_;
          break;
        case alLeft:
          place(c, left, top, c->width_, bottom - top);
          left += c->width_;
          break;
        case alRight:
          place(c, right - c->width_, top, c->width_, bottom - top);
          right -= c->width_;
          break;
        default:
          place(c, left, top, right - left, bottom - top);
          break;
      }
    }
  }
  // Unaligned controls then follow their anchors against the whole client area, not what the
  // aligned ones left.
  for (TControl* c : controls_) {
    if (c->align_ != alNone) continue;
    int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
    // Anchored both left and right, the width stretches to keep the right gap; anchored right
    // only, the control moves instead. For example, rightGap 210 and left 10 in a client now 500
    // wide give a width of 280.
    if ((c->anchors_ & akRight) != 0) {
      if ((c->anchors_ & akLeft) != 0) {
        w = area.width() - c->rightGap_ - l;
      } else {
        l = area.width() - c->rightGap_ - w;
      }
    }
    // The same rules hold vertically, using bottomGap.
    if ((c->anchors_ & akBottom) != 0) {
      if ((c->anchors_ & akTop) != 0) {
        h = area.height() - c->bottomGap_ - t;
      } else {
        t = area.height() - c->bottomGap_ - h;
      }
    }
    place(c, l, t, w, h);
  }
}

namespace {
// The role travels as a dynamic property on the widget, which RoleFactory reads back.
constexpr const char* kRoleProperty = "accessibleRole";

// Widgets that draw themselves are announced in the role their control gave.
QAccessibleInterface* RoleFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  QVariant role = widget != nullptr ? widget->property(kRoleProperty) : QVariant();
  // Returning null lets Qt build its usual interface for any widget with no role set.
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}
}  // namespace

void TControl::SetAccessibleRole(TAccessibleRole role) {
  // The factory is installed once, on the first call from any control.
  static const bool installed = [] {
    QAccessible::installFactory(RoleFactory);
    return true;
  }();
  (void)installed;
  // Indexed by TAccessibleRole, so its order must match the enum's.
  QAccessible::Role roles[] = {QAccessible::StaticText, QAccessible::Link, QAccessible::List};
  widget_->setProperty(kRoleProperty, static_cast<int>(roles[role]));
}

void TControl::SetAccessibleName(const std::string& name) {
  widget_->setAccessibleName(ToQString(name));
}

std::string TControl::AccessibleName() const {
  return FromQString(widget_->accessibleName());
}

void TControl::SetFocus() {
  widget_->setFocus(Qt::OtherFocusReason);
}

bool TControl::Focused() const {
  return widget_->hasFocus();
}

void SetTabOrder(const std::vector<TControl*>& controls) {
  // Each control is chained after the one before it; a list of fewer than two controls sets
  // nothing.
  for (size_t i = 1; i < controls.size(); ++i) {
    QWidget::setTabOrder(controls[i - 1]->Widget(), controls[i]->Widget());
  }
}

}  // namespace tidewatch
