#pragma once

#include "app/Controls.h"
#include "platform/win/Windows.h"

class QEventLoop;
class QPainter;

namespace tidewatch {

// A surface to draw on, as a form hands its frame to its window procedure
// with WM_NCPAINT (lParam), so hooks can draw into the frame after it.
class TCanvas {
 public:
  explicit TCanvas(QPainter& painter) : painter_(painter) {}
  void FillRect(const TRect& rect, TColor color);
  // The picture stretched over the rectangle; its clNone pixels are left out.
  void StretchDraw(const TRect& rect, const TBitmap& bitmap);
  // A classic push button's face and edges over the rectangle.
  void DrawPushButton(const TRect& rect, bool pushed);
  // The text with its top left at (x, y).
  void TextOut(int x, int y, const std::string& text, const TFont& font);
  int TextWidth(const std::string& text, const TFont& font) const;
  QPainter& Painter() const { return painter_; }

 private:
  QPainter& painter_;
};

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };
enum TFormBorderStyle { bsSizeable, bsDialog, bsNone };

// A top-level window that draws its own frame and caption. It is a window of
// the window layer: the frame's mouse input, cursor and painting, its size
// changes and its close reach the window's procedure as messages, so hooks
// on the window see them; the form's own frame behaviour is that procedure's
// default handling. Its close runs OnCloseQuery first; an error escaping
// that handler is shown and the window stays open.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  TForm* AsForm() override { return this; }
  win::HWND Handle() const override { return handle_; }
  // Makes the form's window anew, as a change of border does: the old
  // handle gets WM_DESTROY and goes; what users see stays.
  void RecreateWnd();

  // Sizes the window so that its client area is `width` × `height`.
  void SetClientSize(int width, int height);
  // The control that has the focus when the window first shows.
  void SetActiveControl(TControl* control) { activeControl_ = control; }
  // The smallest client area the window can be given, by the user or by code.
  void SetMinClientSize(int width, int height);
  void SetBounds(int left, int top, int width, int height) override;
  void SetBorderStyle(TFormBorderStyle style);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  // The small picture at the left of the caption.
  void SetIcon(const std::string& picture);
  QWidget* ClientWidget() const override { return client_; }

  // Where a point of the window (in window coordinates) lies, as the
  // default answer to WM_NCHITTEST.
  win::LRESULT HitTest(int x, int y) const;
  // The caption button the mouse holds down, or HTNOWHERE.
  win::LRESULT PressedButton() const { return pressedButton_; }
  // Where a caption button is drawn, in window coordinates.
  void CaptionButtonRect(win::LRESULT button, int& left, int& top) const;
  const std::string& Icon() const { return icon_; }
  // A point of the screen in the coordinates of the client area.
  win::POINT ScreenToClient(win::POINT screen) const;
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
  void CreateHandle();
  // The form's window procedure: the default handling of its messages.
  win::LRESULT WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
  void PaintFrame(TCanvas& canvas);
  void NonClientButtonDown(win::LRESULT hit);
  void NonClientButtonUp(win::LRESULT hit);
  void NonClientDoubleClick(win::LRESULT hit);
  void SetFrameCursor(win::LRESULT hit);
  void ShowReal(int command);
  bool CloseQuery();
  int FrameSize() const;
  int CaptionSize() const;

  win::HWND handle_ = nullptr;
  win::WNDPROC proc_;
  QWidget* client_ = nullptr;
  std::string icon_;
  TFormBorderStyle borderStyle_ = bsSizeable;
  int minWidth_ = 0, minHeight_ = 0;
  TControl* activeControl_ = nullptr;
  win::LRESULT pressedButton_ = win::HTNOWHERE;
  int modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
};

}  // namespace tidewatch
