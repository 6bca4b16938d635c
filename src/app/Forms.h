#pragma once

#include "app/Controls.h"

class QEventLoop;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };
enum TFormBorderStyle { bsSizeable, bsDialog, bsNone };

// Where a point of a window lies, in the platform's hit-test codes.
enum THitTest {
  HTNOWHERE = 0,
  HTCLIENT = 1,
  HTCAPTION = 2,
  HTSYSMENU = 3,
  HTMINBUTTON = 8,
  HTMAXBUTTON = 9,
  HTLEFT = 10,
  HTRIGHT = 11,
  HTTOP = 12,
  HTTOPLEFT = 13,
  HTTOPRIGHT = 14,
  HTBOTTOM = 15,
  HTBOTTOMLEFT = 16,
  HTBOTTOMRIGHT = 17,
  HTCLOSE = 20,
};

// The classic window metrics the forms draw their frames with.
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 19;
constexpr int kCaptionButtonWidth = 16;
constexpr int kCaptionButtonHeight = 14;

// A top-level window that draws its own frame and caption. Its close runs
// OnCloseQuery first; an error escaping that handler is shown and the window
// stays open.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Sizes the window so that its client area is `width` × `height`.
  void SetClientSize(int width, int height);
  void SetBorderStyle(TFormBorderStyle style);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  // The small picture at the left of the caption.
  void SetIcon(const std::string& picture);
  QWidget* ClientWidget() const override { return client_; }

  // The frame's mouse handling, in one place: where a point of the window
  // lies, and what a left button press there does.
  THitTest HitTest(int x, int y) const;
  void NonClientButtonDown(THitTest hit);
  void NonClientButtonUp(THitTest hit);
  void NonClientDoubleClick(THitTest hit);
  // The caption button the mouse holds down, or HTNOWHERE.
  THitTest PressedButton() const { return pressedButton_; }
  // Where a caption button is drawn, in window coordinates.
  void CaptionButtonRect(THitTest button, int& left, int& top) const;
  const std::string& Icon() const { return icon_; }
  // Follows a change of the window's size made by the desktop or the user.
  void FrameResized();
  // Places the window in the centre of the desktop.
  void CenterOnScreen();

  void Show();
  // Paints the window now, before the message loop runs.
  void Update();
  // Asks to close: OnCloseQuery decides, then the window hides and, for the
  // main form, the program ends.
  void Close();
  // Shows the window modally and returns once it has closed.
  int ShowModal();

  // Runs OnCreate as the form's creation does: an error is shown, not thrown.
  void DoCreate();

  TNotifyEvent OnCreate;
  TEvent<TObject*, bool&> OnCloseQuery;
  TNotifyEvent OnClose;

 protected:
  void CaptionChanged() override;

 private:
  bool CloseQuery();
  int FrameSize() const;
  int CaptionSize() const;

  QWidget* client_;
  std::string icon_;
  TFormBorderStyle borderStyle_ = bsSizeable;
  THitTest pressedButton_ = HTNOWHERE;
  int modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
};
