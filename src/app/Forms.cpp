/*
 * Draws forms with their own classic frame and caption on a frameless top-level Qt widget, and
 * drives them through a message procedure on a handle of the window layer. FormWidget turns Qt's
 * paint, resize, activation, close and mouse events into messages sent to that handle.
 * TForm::WndProc answers them with hit testing, frame painting, caption-button presses, moves and
 * resizes handed to the window system, and closing. What is done to the handle comes back to the
 * widget through the TWindowPeer callbacks set in CreateHandle. TCanvas wraps a QPainter so the
 * frame and controls can draw in the layouts' colours and fonts.
 */
#include "app/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "app/Application.h"
#include "app/QtBridge.h"
#include "platform/win/Tooltips.h"

namespace tidewatch {

using namespace win;

void TCanvas::FillRect(const TRect& rect, TColor color) {
  // TRect carries left, top, width and height, the same order QRect's constructor takes.
  painter_.fillRect(QRect(rect.Left, rect.Top, rect.Width, rect.Height), ToQColor(color));
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
  // An empty bitmap draws nothing. clNone pixels become fully transparent, and all others are
  // opaque.
  if (bitmap.Empty()) return;
  QImage image(bitmap.Width, bitmap.Height, QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height; ++y) {
    for (int x = 0; x < bitmap.Width; ++x) {
      const TColor c = bitmap.Pixel(x, y);
      image.setPixel(x, y, c == clNone ? 0u : ToQColor(c).rgb());
    }
  }
  // Pixels are repeated or dropped, never blended, as the desktop stretches
  // small pictures.
  painter_.drawImage(QRect(rect.Left, rect.Top, rect.Width, rect.Height),
                     image.scaled(rect.Width, rect.Height));
}

// Two nested one-pixel bevels. Raised, the top-left edges are light and the bottom-right dark;
// pushed, both sides are dark.
void TCanvas::DrawPushButton(const TRect& rect, bool pushed) {
  const QRect r(rect.Left, rect.Top, rect.Width, rect.Height);
  painter_.fillRect(r, ToQColor(clBtnFace));
  auto edge = [this](const QRect& box, TColor topLeft, TColor bottomRight) {
    painter_.setPen(ToQColor(topLeft));
    painter_.drawLine(box.topLeft(), box.topRight());
    painter_.drawLine(box.topLeft(), box.bottomLeft());
    painter_.setPen(ToQColor(bottomRight));
    painter_.drawLine(box.bottomLeft(), box.bottomRight());
    painter_.drawLine(box.topRight(), box.bottomRight());
  };
  if (pushed) {
    edge(r, cl3DDkShadow, cl3DDkShadow);
    edge(r.adjusted(1, 1, -1, -1), clBtnShadow, clBtnShadow);
  } else {
    edge(r, clBtnHighlight, cl3DDkShadow);
    edge(r.adjusted(1, 1, -1, -1), cl3DLight, clBtnShadow);
  }
}

void TCanvas::TextOut(int x, int y, const std::string& text, const TFont& font) {
  painter_.setFont(ToQFont(font));
  painter_.setPen(ToQColor(font.Color));
  const QFontMetrics metrics(painter_.font());
  // drawText places the baseline at y, so adding the ascent makes y the top of the text.
  painter_.drawText(x, y + metrics.ascent(), ToQString(text));
}

int TCanvas::TextWidth(const std::string& text, const TFont& font) const {
  // Measured with the same font conversion TextOut draws with, so widths match what is drawn.
  return QFontMetrics(ToQFont(font)).horizontalAdvance(ToQString(text));
}

namespace {

// The classic metrics of the frame, one source for every frame drawn.
int FrameMetric() {
  return GetSystemMetrics(SM_CXFRAME);
}
int CaptionMetric() {
  return GetSystemMetrics(SM_CYCAPTION);
}
int ButtonWidth() {
  // Caption buttons are two pixels narrower and four lower than the system size cell.
  return GetSystemMetrics(SM_CXSIZE) - 2;
}
int ButtonHeight() {
  return GetSystemMetrics(SM_CYSIZE) - 4;
}

LPARAM ScreenPoint(const QMouseEvent* event) {
  // Packed into one LPARAM; WndProc reads the point back with GET_X_LPARAM and GET_Y_LPARAM.
  const QPoint p = event->globalPosition().toPoint();
  return MAKELPARAM(p.x(), p.y());
}

// The window as the desktop sees it: a frameless top-level widget on which
// the form draws its frame and caption, with the client widget inside. It
// turns what the toolkit reports into messages of the form's window, in the
// order the desktop's own frames send them, and tells the window layer what
// the desktop did to the window.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm* form) : form_(form) {
    // The system draws no decorations; the form paints its own in PaintFrame, and mouse tracking
    // lets moves arrive with no button held.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMouseTracking(true);
  }
  // The form is going; what the toolkit reports from now on reaches nobody.
  void Detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Qt never closes the window itself. The close is sent to the handle as SC_CLOSE, so the form
    // decides through its own messages whether to go.
    event->ignore();
    if (form_ != nullptr) Send(WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  void changeEvent(QEvent* event) override {
    if (form_ != nullptr && event->type() == QEvent::ActivationChange) {
      // wParam is 1 for active and 0 for inactive; WndProc repaints the caption for the change.
      Send(WM_NCACTIVATE, isActiveWindow() ? 1 : 0, 0);
    }
    // Visibility, minimising and maximising are reported to the window layer on each state change,
    // show and hide.
    if (event->type() == QEvent::WindowStateChange) ReportState();
    QWidget::changeEvent(event);
  }
  void showEvent(QShowEvent*) override { ReportState(); }
  void hideEvent(QHideEvent*) override { ReportState(); }

  void paintEvent(QPaintEvent*) override {
    if (form_ == nullptr) return;
    QPainter painter(this);
    TCanvas canvas(painter);
    // The canvas lives only for this call. Its address travels in lParam, and WndProc paints
    // through it.
    Send(WM_NCPAINT, 1, reinterpret_cast<LPARAM>(&canvas));
  }

  void resizeEvent(QResizeEvent*) override {
    if (form_ == nullptr) return;
    // Maximised takes precedence over minimised in the size kind.
    WPARAM kind = isMaximized() ? SIZE_MAXIMIZED : isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
    Send(WM_SIZE, kind, MAKELPARAM(form_->ClientWidth(), form_->ClientHeight()));
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (form_ == nullptr) return;
    // While captured the hit test still runs, so a pressed frame button can
    // follow the pointer leaving and coming back.
    const LRESULT hit = Send(WM_NCHITTEST, 0, ScreenPoint(event));
    // While the capture is held, moves go only to the client handler, with no tooltip or cursor
    // change.
    if (Captured()) {
      Send(WM_MOUSEMOVE, 0, ClientPoint(event));
      return;
    }
    ShowTool(event);
    // The low word carries the hit code and the high word the message that caused it; WndProc sets
    // the frame cursor from the low word.
    Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(form_->Handle()), MAKELPARAM(hit, WM_MOUSEMOVE));
    // Client moves go as WM_MOUSEMOVE in client-widget coordinates, and frame moves as
    // WM_NCMOUSEMOVE in screen coordinates.
    if (hit == HTCLIENT) {
      Send(WM_MOUSEMOVE, 0, ClientPoint(event));
    } else {
      Send(WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), ScreenPoint(event));
    }
  }

  void mousePressEvent(QMouseEvent* event) override { Press(event, false); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { Press(event, true); }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (form_ == nullptr) return;
    const bool left = event->button() == Qt::LeftButton;
    // Only the left and right buttons are reported.
    if (!left && event->button() != Qt::RightButton) return;
    // A captured left release always goes to the client, wherever the pointer is.
    if (left && Captured()) {
      Send(WM_LBUTTONUP, 0, ClientPoint(event));
      return;
    }
    const LRESULT hit = Send(WM_NCHITTEST, 0, ScreenPoint(event));
    if (hit == HTCLIENT) {
      // In the client area only a left release is sent; WndProc turns it into a release over no
      // caption button.
      if (left) Send(WM_LBUTTONUP, 0, ClientPoint(event));
      return;
    }
    Send(left ? WM_NCLBUTTONUP : WM_NCRBUTTONUP, static_cast<WPARAM>(hit), ScreenPoint(event));
  }

 private:
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(form_->Handle(), msg, wParam, lParam);
  }
  void ShowTool(const QMouseEvent* event) {
    // Tooltip text is looked up by client-widget coordinates.
    const QPoint p = form_->ClientWidget()->mapFrom(this, event->position().toPoint());
    std::string text;
    if (ToolTextAt(form_->Handle(), POINT{p.x(), p.y()}, text)) {
      QToolTip::showText(event->globalPosition().toPoint(), ToQString(text), this);
    } else {
      QToolTip::hideText();
    }
  }
  // True only when some window holds the capture and that window is this form's handle.
  bool Captured() const { return GetCapture() != nullptr && GetCapture() == form_->Handle(); }
  LPARAM ClientPoint(const QMouseEvent* event) const {
    const QPoint p = form_->ClientWidget()->mapFrom(this, event->position().toPoint());
    return MAKELPARAM(p.x(), p.y());
  }

  void Press(QMouseEvent* event, bool twice) {
    if (form_ == nullptr) return;
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton) return;
    const LRESULT hit = Send(WM_NCHITTEST, 0, ScreenPoint(event));
    // Presses in the client area send nothing from here.
    if (hit == HTCLIENT) return;
    // A left double click becomes WM_NCLBUTTONDBLCLK rather than a second down; a right double
    // click counts as a plain right down.
    UINT msg = left ? (twice ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN) : WM_NCRBUTTONDOWN;
    Send(msg, static_cast<WPARAM>(hit), ScreenPoint(event));
  }

  void ReportState() {
    if (form_ == nullptr) return;
    WindowChangedByDesktop(form_->Handle(), isVisible(), isMinimized(), isMaximized());
  }

  TForm* form_;
};

}  // namespace

namespace {

// The rectangle comes from CaptionButtonRect, as in HitTest, so the drawn and hit areas agree. A
// pressed button swaps its bevel colours and moves its glyph one pixel down and right.
void DrawCaptionButton(const TForm& form, QPainter& painter, LRESULT button) {
  QWidget* widget = form.Widget();
  int left = 0, top = 0;
  form.CaptionButtonRect(button, left, top);
  QRect r(left, top, ButtonWidth(), ButtonHeight());
  bool down = form.PressedButton() == button;
  QPalette pal = widget->palette();
  painter.fillRect(r, pal.color(QPalette::Button));
  painter.setPen(down ? pal.color(QPalette::Shadow) : pal.color(QPalette::Light));
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(down ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow));
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
  painter.setPen(QPen(Qt::black, 1));
  QPoint c = r.center() + (down ? QPoint(1, 1) : QPoint(0, 0));
  // Minimise draws a bar, and maximise draws a window box, or two overlapping boxes when already
  // maximised. Any other button draws the close cross.
  switch (button) {
    case HTMINBUTTON:
      painter.fillRect(QRect(c.x() - 4, c.y() + 2, 6, 2), Qt::black);
      break;
    case HTMAXBUTTON:
      if (widget->isMaximized()) {
        painter.drawRect(QRect(c.x() - 2, c.y() - 4, 6, 5));
        painter.fillRect(QRect(c.x() - 4, c.y() - 1, 7, 6), pal.color(QPalette::Button));
        painter.drawRect(QRect(c.x() - 4, c.y() - 1, 6, 5));
      } else {
        painter.drawRect(QRect(c.x() - 4, c.y() - 4, 8, 7));
        painter.drawLine(c.x() - 4, c.y() - 3, c.x() + 4, c.y() - 3);
      }
      break;
    default:
      painter.setPen(QPen(Qt::black, 1.5));
      painter.drawLine(c.x() - 3, c.y() - 3, c.x() + 3, c.y() + 3);
      painter.drawLine(c.x() + 3, c.y() - 3, c.x() - 3, c.y() + 3);
      break;
  }
}

}  // namespace

void TForm::PaintFrame(TCanvas& canvas) {
  QPainter& painter = canvas.Painter();
  QWidget* widget = Widget();
  QPalette pal = widget->palette();
  int frame = FrameSize();
  // A form without a border draws no frame or caption at all.
  if (frame == 0) return;
  QRect outer = widget->rect();
  // A raised classic frame: light outside edge, dark inside.
  painter.fillRect(outer, pal.color(QPalette::Button));
  painter.setPen(pal.color(QPalette::Light));
  painter.drawLine(0, 0, outer.width() - 1, 0);
  painter.drawLine(0, 0, 0, outer.height() - 1);
  painter.setPen(pal.color(QPalette::Shadow));
  painter.drawLine(outer.width() - 1, 0, outer.width() - 1, outer.height() - 1);
  painter.drawLine(0, outer.height() - 1, outer.width() - 1, outer.height() - 1);

  // The caption strip sits inside the frame and is one pixel shorter than the caption metric.
  QRect caption(frame, frame, outer.width() - 2 * frame, CaptionMetric() - 1);
  bool active =
      widget->isActiveWindow() || QGuiApplication::platformName() == QLatin1String("offscreen");
  QLinearGradient gradient(caption.topLeft(), caption.topRight());
  gradient.setColorAt(0, active ? QColor(0x0A, 0x24, 0x6A) : QColor(0x80, 0x80, 0x80));
  gradient.setColorAt(1, active ? QColor(0xA6, 0xCA, 0xF0) : QColor(0xC0, 0xC0, 0xC0));
  painter.fillRect(caption, gradient);

  int textLeft = caption.left() + 3;
  // An icon that fails to load leaves the text at its plain indent.
  if (!icon_.empty()) {
    QPixmap icon(ToQString(icon_));
    if (!icon.isNull()) {
      painter.drawPixmap(QRect(caption.left() + 1, caption.top() + 1, 16, 16), icon);
      textLeft = caption.left() + 20;
    }
  }
  QFont font = widget->font();
  font.setBold(true);
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(active ? Qt::white : QColor(0xD4, 0xD0, 0xC8));
  // The text box stops 80 pixels short of the caption's right end, keeping the title off the
  // buttons. The title is read from the handle's text.
  painter.drawText(QRect(textLeft, caption.top(), caption.width() - 80, caption.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, ToQString(GetWindowText(handle_)));

  // Only sizeable forms have minimise and maximise buttons, while every form that reaches here has
  // a close button.
  if (borderStyle_ == bsSizeable) {
    DrawCaptionButton(*this, painter, HTMINBUTTON);
    DrawCaptionButton(*this, painter, HTMAXBUTTON);
  }
  DrawCaptionButton(*this, painter, HTCLOSE);
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  // The procedure routes the handle's messages to this form's WndProc. It must exist before
  // CreateHandle, which installs it on the handle.
  proc_ = MakeObjectWndProc([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    return WndProc(msg, wParam, lParam);
  });
  // The widget does not exist yet, so CreateHandle skips its closing report to the window layer;
  // the peer callbacks use Widget() only when they fire.
  CreateHandle();
  auto* frame = new FormWidget(this);
  client_ = new QWidget(frame);
  client_->setAutoFillBackground(true);
  SetWidget(frame);
  // The client widget is watched too, since the aligned children live in it; SetWidget already
  // watched the frame.
  WatchResize(client_);
  // The form starts hidden. FrameResized then takes the bounds from the frame widget and places
  // the client widget inside the frame and caption.
  SetVisible(false);
  FrameResized();
}

TForm::~TForm() {
  // The components go first: hooks on the window take themselves off it
  // while it still stands.
  DestroyComponents();
  // Detached before the handle goes, so late Qt events reach no form; TControl's destructor
  // deletes the widget afterwards.
  if (auto* frame = dynamic_cast<FormWidget*>(Widget())) frame->Detach();
  DestroyWindow(std::exchange(handle_, nullptr));
  // Freed only after the handle that used it is destroyed.
  FreeObjectWndProc(proc_);
}

void TForm::CreateHandle() {
  // The class is registered with the default procedure, and SetWindowProc then puts the form's own
  // procedure in its place.
  RegisterClass(WNDCLASS{"TForm", MakeWndProc(&DefWindowProc)});
  DWORD style = WS_OVERLAPPEDWINDOW;
  // The window style follows the border style. The handle takes its text from Caption() and its
  // bounds from the control's current bounds.
  if (borderStyle_ == bsDialog) style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  if (borderStyle_ == bsNone) style = WS_POPUP;
  handle_ = CreateWindowEx(0, "TForm", Caption(), style, Left(), Top(), Width(), Height());
  SetWindowProc(handle_, proc_);
  // The peer's callbacks carry what is done to the handle back to the widget: showing, raising,
  // activating, retitling and repainting.
  TWindowPeer peer;
  peer.show = [this](int command) { ShowReal(command); };
  peer.raise = [this] { Widget()->raise(); };
  peer.activate = [this] {
    Widget()->raise();
    Widget()->activateWindow();
    // Wayland lets no program take the foreground by itself; it may ask for
    // the user's attention.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) QApplication::alert(Widget());
  };
  peer.titleChanged = [this](const std::string& text) {
    Widget()->setWindowTitle(ToQString(text));
    Widget()->update();
  };
  peer.repaint = [this] { Widget()->update(); };
  SetWindowPeer(handle_, std::move(peer));
  if (QWidget* widget = Widget()) {
    WindowChangedByDesktop(handle_, widget->isVisible(), widget->isMinimized(),
                           widget->isMaximized());
  }
}

void TForm::RecreateWnd() {
  // Only the handle is made anew with the current border style; the widget stays. A form whose
  // handle is gone is left without one.
  if (handle_ == nullptr) return;
  DestroyWindow(std::exchange(handle_, nullptr));
  CreateHandle();
  Widget()->update();
}

void TForm::ShowReal(int command) {
  QWidget* widget = Widget();
  switch (command) {
    case SW_HIDE:
      widget->hide();
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      widget->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      widget->showMaximized();
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      widget->showNormal();
      break;
    default:
      widget->show();
      break;
  }
  // Showing gives focus to the active control only when no widget of the window already holds
  // focus.
  if (command != SW_HIDE && activeControl_ != nullptr && widget->focusWidget() == nullptr) {
    activeControl_->SetFocus();
  }
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCHITTEST: {
      // Screen points from lParam become frame-widget coordinates for HitTest.
      const QPoint p = Widget()->mapFromGlobal(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return HitTest(p.x(), p.y());
    }
    case WM_SETCURSOR:
      // The hit code is the low word of lParam; returning 1 says the cursor is set.
      SetFrameCursor(LOWORD(static_cast<std::uintptr_t>(lParam)));
      return 1;
    case WM_NCLBUTTONDOWN:
      NonClientButtonDown(static_cast<LRESULT>(wParam));
      return 0;
    case WM_NCLBUTTONUP:
      NonClientButtonUp(static_cast<LRESULT>(wParam));
      return 0;
    case WM_NCLBUTTONDBLCLK:
      NonClientDoubleClick(static_cast<LRESULT>(wParam));
      return 0;
    // A left release in the client area matches no caption button, so a press that was dragged off
    // its button is cancelled.
    case WM_LBUTTONUP:
      NonClientButtonUp(HTCLIENT);
      return 0;
    case WM_NCPAINT:
      // lParam carries the canvas FormWidget made for this paint; without one, nothing is painted.
      if (lParam != 0) PaintFrame(*reinterpret_cast<TCanvas*>(lParam));
      return 0;
    case WM_NCACTIVATE:
      // Repainting makes the caption show the new activation.
      Widget()->update();
      return 1;
    case WM_SIZE:
      FrameResized();
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      // At log-off the main form closes as from its close box, so what it
      // saves on close is saved.
      if (Application == nullptr || Application->MainForm() != this) return 1;
      Close();
      // Log-off may go on only if closing actually hid the form. A refused close query leaves the
      // form visible, and 0 is returned.
      return Visible() ? 0 : 1;
    default:
      return DefWindowProc(handle_, msg, wParam, lParam);
  }
}

void TForm::SetFrameCursor(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      Widget()->setCursor(Qt::SizeHorCursor);
      break;
    case HTTOP:
    case HTBOTTOM:
      Widget()->setCursor(Qt::SizeVerCursor);
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      Widget()->setCursor(Qt::SizeFDiagCursor);
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      Widget()->setCursor(Qt::SizeBDiagCursor);
      break;
    default:
      Widget()->setCursor(Qt::ArrowCursor);
      break;
  }
}

int TForm::FrameSize() const {
  // A form without a border has neither frame nor caption, so its client widget fills it.
  return borderStyle_ == bsNone ? 0 : FrameMetric();
}

int TForm::CaptionSize() const {
  return borderStyle_ == bsNone ? 0 : CaptionMetric();
}

void TForm::FrameResized() {
  // The control's bounds are first taken from the frame widget, which the desktop may have
  // resized.
  SyncBoundsFromWidget();
  if (client_ == nullptr) return;
  int frame = FrameSize();
  // The client widget sits below the caption, inside the frame. For example, frame 4 and caption
  // 18 on a 300×200 form give a client at (4,22) of 292×174.
  client_->setGeometry(frame, frame + CaptionSize(), std::max(0, Width() - 2 * frame),
                       std::max(0, Height() - 2 * frame - CaptionSize()));
}

void TForm::SetClientSize(int width, int height) {
  // The inverse of FrameResized: the outer size adds the frame on each side and the caption once.
  SetBounds(Left(), Top(), width + 2 * FrameSize(), height + 2 * FrameSize() + CaptionSize());
  FrameResized();
}

void TForm::SetMinClientSize(int width, int height) {
  minWidth_ = width + 2 * FrameSize();
  minHeight_ = height + 2 * FrameSize() + CaptionSize();
  // The minimum is kept both by Qt and by SetBounds, so bounds set in code are raised to it too;
  // the current bounds are applied again at once.
  Widget()->setMinimumSize(minWidth_, minHeight_);
  SetBounds(Left(), Top(), Width(), Height());
  FrameResized();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  // Widths and heights below the minimum outer size are raised to it.
  TWinControl::SetBounds(left, top, std::max(width, minWidth_), std::max(height, minHeight_));
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == borderStyle_) return;
  // The client size is kept across the change, so the outer size grows or shrinks with the new
  // frame.
  int clientWidth = ClientWidth(), clientHeight = ClientHeight();
  borderStyle_ = style;
  RecreateWnd();
  SetClientSize(clientWidth, clientHeight);
}

void TForm::SetIcon(const std::string& picture) {
  icon_ = picture;
  Widget()->setWindowIcon(QIcon(ToQString(picture)));
}

LRESULT TForm::HitTest(int x, int y) const {
  int width = Width(), height = Height();
  // Coordinates are relative to the frame widget; points outside it hit nothing.
  if (x < 0 || y < 0 || x >= width || y >= height) return HTNOWHERE;
  int frame = FrameSize();
  if (frame == 0) return HTCLIENT;
  // Resize edges exist only on sizeable forms that are not maximised; other forms fall through to
  // the caption and client tests.
  if (borderStyle_ == bsSizeable && Widget()->windowState() != Qt::WindowMaximized) {
    // Corners reach a caption button's width along each edge, as on the desktop.
    int corner = ButtonWidth();
    bool left = x < frame, right = x >= width - frame;
    bool top = y < frame, bottom = y >= height - frame;
    // Corners are tested before plain edges, so a point near a corner on either edge resizes
    // diagonally. With corner 16, the point (5,2) on the top edge gives HTTOPLEFT.
    if ((top && x < corner) || (left && y < corner)) return HTTOPLEFT;
    if ((top && x >= width - corner) || (right && y < corner)) return HTTOPRIGHT;
    if ((bottom && x < corner) || (left && y >= height - corner)) return HTBOTTOMLEFT;
    if ((bottom && x >= width - corner) || (right && y >= height - corner)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  if (y < frame + CaptionSize() && y >= frame && x >= frame && x < width - frame) {
    // Close is tested first, and non-sizeable forms have only the close button.
    for (LRESULT button : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
      if (borderStyle_ != bsSizeable && button != HTCLOSE) continue;
      int bl = 0, bt = 0;
      CaptionButtonRect(button, bl, bt);
      if (x >= bl && x < bl + ButtonWidth() && y >= bt && y < bt + ButtonHeight()) {
        return button;
      }
    }
    // The caption's first 18 pixels, where the icon is drawn, act as the system menu.
    if (x < frame + 18) return HTSYSMENU;
    return HTCAPTION;
  }
  // What is left of the frame band, on non-sizeable or maximised forms, hits nothing.
  if (x < frame || y < frame || x >= width - frame || y >= height - frame) return HTNOWHERE;
  return HTCLIENT;
}

void TForm::CaptionButtonRect(LRESULT button, int& left, int& top) const {
  // Buttons are laid out right to left from two pixels inside the frame. Close sits at the right,
  // maximise two pixels to its left, and minimise directly beside maximise. For example, width
  // 300, frame 4 and button width 16 give right 294, close at 278, maximise at 260 and minimise at
  // 244.
  int right = Width() - FrameSize() - 2;
  top = FrameSize() + 2;
  switch (button) {
    case HTCLOSE:
      left = right - ButtonWidth();
      break;
    case HTMAXBUTTON:
      left = right - 2 - 2 * ButtonWidth();
      break;
    default:
      left = right - 2 - 3 * ButtonWidth();
      break;
  }
}

void TForm::NonClientButtonDown(LRESULT hit) {
  QWindow* window = Widget()->windowHandle();
  switch (hit) {
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
      // A caption button only marks itself pressed and redraws; its command waits for a release
      // over the same button.
      pressedButton_ = hit;
      Widget()->update();
      return;
    case HTCAPTION:
      // Moving and resizing are handed to the window system; with no window handle, nothing
      // happens.
      if (window != nullptr) window->startSystemMove();
      return;
    default:
      break;
  }
  // Edges are built from the hit code. Any hit that is not an edge leaves them empty and starts
  // nothing.
  Qt::Edges edges;
  if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) edges |= Qt::LeftEdge;
  if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) edges |= Qt::RightEdge;
  if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) edges |= Qt::TopEdge;
  if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) edges |= Qt::BottomEdge;
  if (edges != Qt::Edges() && window != nullptr) window->startSystemResize(edges);
}

void TForm::NonClientButtonUp(LRESULT hit) {
  // The pressed button is cleared and redrawn on every release, so a release anywhere else cancels
  // the press.
  LRESULT pressed = pressedButton_;
  pressedButton_ = HTNOWHERE;
  Widget()->update();
  if (pressed == HTNOWHERE || pressed != hit) return;
  WPARAM command = SC_CLOSE;
  if (hit == HTMINBUTTON) command = SC_MINIMIZE;
  // Maximise toggles: a zoomed window is restored instead.
  if (hit == HTMAXBUTTON) command = IsZoomed(handle_) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessage(handle_, WM_SYSCOMMAND, command, 0);
}

void TForm::NonClientDoubleClick(LRESULT hit) {
  if (hit == HTCAPTION && borderStyle_ == bsSizeable) {
    // A caption double click acts as a full press and release of the maximise button.
    pressedButton_ = HTMAXBUTTON;
    NonClientButtonUp(HTMAXBUTTON);
  } else if (hit == HTSYSMENU) {
    SendMessage(handle_, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

POINT TForm::ScreenToClient(POINT screen) const {
  // Screen points map to the client widget, where the child controls sit.
  const QPoint p = client_->mapFromGlobal(QPoint(screen.x, screen.y));
  return POINT{p.x(), p.y()};
}

void TForm::CenterOnScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect desk = screen->availableGeometry();
  // Centres the form on the primary screen's available area; with no screen, the form stays where
  // it is.
  SetBounds(desk.left() + (desk.width() - Width()) / 2, desk.top() + (desk.height() - Height()) / 2,
            Width(), Height());
}

void TForm::CaptionChanged() {
  // The handle's text is what PaintFrame draws as the title.
  SetWindowText(handle_, Caption());
}

void TForm::Show() {
  SetVisible(true);
  ShowWindow(handle_, SW_SHOW);
  BringWindowToTop(handle_);
}

void TForm::Update() {
  // Paints at once, then runs pending events other than user input, so the window redraws during
  // long work without taking clicks or keys.
  Widget()->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TForm::CloseQuery() {
  bool canClose = true;
  try {
    // A handler refuses by setting canClose to false. An exception goes to the error box and also
    // refuses.
    OnCloseQuery(this, canClose);
  } catch (...) {
    Application->HandleException(this);
    return false;
  }
  return canClose;
}

void TForm::Close() {
  // A refused close leaves everything as it was.
  if (!CloseQuery()) return;
  Guarded(this, [this] { OnClose(this); });
  SetVisible(false);
  Widget()->hide();
  // Inside ShowModal the close ends the modal loop, counting as Cancel unless a result was set.
  // Otherwise closing the main form ends the program.
  if (modalLoop_ != nullptr) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    modalLoop_->quit();
  } else if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  }
}

int TForm::ShowModal() {
  modalResult_ = mrNone;
  QEventLoop loop;
  // The loop lives in this stack frame; Close reaches it through modalLoop_, which is cleared
  // before the call returns.
  modalLoop_ = &loop;
  // A dialog of a window stays with that window: above it, over its middle,
  // and on a compositor that places windows itself, tied to it.
  if (auto* owner = dynamic_cast<TForm*>(Owner());
      owner != nullptr && owner->Widget()->isVisible()) {
    // winId() makes the native window, so windowHandle() exists for the transient parent.
    Widget()->winId();
    Widget()->windowHandle()->setTransientParent(owner->Widget()->windowHandle());
    SetBounds(owner->Left() + (owner->Width() - Width()) / 2,
              owner->Top() + (owner->Height() - Height()) / 2, Width(), Height());
  }
  Widget()->setWindowModality(Qt::ApplicationModal);
  Show();
  // If Show left the widget hidden, the loop never runs and the result is Cancel.
  if (Widget()->isVisible()) loop.exec();
  modalLoop_ = nullptr;
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  return modalResult_;
}

void TForm::DoCreate() {
  // OnCreate runs under the error box, like clicks and OnClose.
  Guarded(this, [this] { OnCreate(this); });
}

}  // namespace tidewatch
