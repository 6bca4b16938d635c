#pragma once

#include <string>
#include <vector>

#include "app/Classes.h"
#include "app/Events.h"
#include "app/Graphics.h"
#include "platform/win/Windows.h"

class QWidget;

namespace tidewatch {

enum TShiftStateFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32
};
using TShiftState = unsigned;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
// Shift, Alt and Ctrl as the keyboard holds them now.
TShiftState KeyboardShiftState();

class TWinControl;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
// What a screen reader announces a control as, where the toolkit's widget
// does not say so itself.
enum TAccessibleRole { arStaticText, arLink, arList };

// A control of a window: a toolkit widget placed by bounds or alignment
// inside its parent, with the properties the layouts set.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  // A control that sizes itself to its content overrides this to keep its size.
  virtual void SetBounds(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  unsigned Anchors() const { return anchors_; }
  void SetAnchors(unsigned anchors) { anchors_ = anchors; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  // The name a screen reader announces the control by.
  void SetAccessibleName(const std::string& name);
  std::string AccessibleName() const;
  // Set before the control is first announced.
  void SetAccessibleRole(TAccessibleRole role);
  void SetFocus();
  bool Focused() const;

  // Runs the click as a user's click would: OnClick under the error box.
  virtual void Click();
  TNotifyEvent OnClick;

  // The toolkit's widget behind the control.
  QWidget* Widget() const { return widget_; }

 protected:
  // A derived class makes its widget and hands it over once, in its constructor.
  void SetWidget(QWidget* widget);
  virtual void CaptionChanged() {}
  virtual void ColorChanged();
  virtual void FontChanged();
  void ApplyGeometry();
  // Takes the bounds from the widget after the toolkit changed them.
  void SyncBoundsFromWidget();

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  QWidget* widget_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  unsigned anchors_ = akLeft | akTop;
  // Distance to the parent's right and bottom edges, kept for anchored controls.
  int rightGap_ = 0, bottomGap_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  std::string hint_;
  bool showHint_ = false;
  TColor color_ = clBtnFace;
  TFont font_;
  TCursor cursor_ = crDefault;
};

// A control that holds controls and lays out the aligned ones.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  const std::vector<TControl*>& Controls() const { return controls_; }
  // The control's window in the window layer; only forms have one, the
  // controls inside them are plain widgets.
  virtual win::HWND Handle() const { return nullptr; }
  // The widget that holds the child controls; a form's lies inside its frame.
  virtual QWidget* ClientWidget() const { return Widget(); }
  int ClientWidth() const;
  int ClientHeight() const;
  // Places aligned and anchored children after a change of size.
  void AlignControls();

 protected:
  // Keeps the aligned children in place whenever `widget` changes size.
  void WatchResize(QWidget* widget);

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  std::vector<TControl*> controls_;
};

// The order in which Tab moves the focus through these controls.
void SetTabOrder(const std::vector<TControl*>& controls);

// Puts a control made for a window's layout on its parent at its bounds,
// aligned when asked, and gives it back.
template <class T>
T* Place(T* control, TWinControl* parent, int left, int top, int width, int height,
         TAlign align = alNone) {
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (align != alNone) control->SetAlign(align);
  return control;
}

}  // namespace tidewatch
