#include "app/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "app/Application.h"
#include "app/QtBridge.h"

namespace {

// The window as the desktop sees it: a frameless top-level widget on which
// the form draws its frame and caption, with the client widget inside.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm* form) : form_(form) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMouseTracking(true);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    form_->Close();
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange) update();
    QWidget::changeEvent(event);
  }

  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override { form_->FrameResized(); }

  void mouseMoveEvent(QMouseEvent* event) override {
    QPoint p = event->position().toPoint();
    switch (form_->HitTest(p.x(), p.y())) {
      case HTLEFT:
      case HTRIGHT:
        setCursor(Qt::SizeHorCursor);
        break;
      case HTTOP:
      case HTBOTTOM:
        setCursor(Qt::SizeVerCursor);
        break;
      case HTTOPLEFT:
      case HTBOTTOMRIGHT:
        setCursor(Qt::SizeFDiagCursor);
        break;
      case HTTOPRIGHT:
      case HTBOTTOMLEFT:
        setCursor(Qt::SizeBDiagCursor);
        break;
      default:
        setCursor(Qt::ArrowCursor);
        break;
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    QPoint p = event->position().toPoint();
    form_->NonClientButtonDown(form_->HitTest(p.x(), p.y()));
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    QPoint p = event->position().toPoint();
    form_->NonClientButtonUp(form_->HitTest(p.x(), p.y()));
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    QPoint p = event->position().toPoint();
    form_->NonClientDoubleClick(form_->HitTest(p.x(), p.y()));
  }

 private:
  void DrawButton(QPainter& painter, THitTest button);
  TForm* form_;
};

void FormWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPalette pal = palette();
  int frame = form_->BorderStyle() == bsNone ? 0 : kFrameWidth;
  if (frame == 0) return;
  QRect outer = rect();
  // A raised classic frame: light outside edge, dark inside.
  painter.fillRect(outer, pal.color(QPalette::Button));
  painter.setPen(pal.color(QPalette::Light));
  painter.drawLine(0, 0, outer.width() - 1, 0);
  painter.drawLine(0, 0, 0, outer.height() - 1);
  painter.setPen(pal.color(QPalette::Shadow));
  painter.drawLine(outer.width() - 1, 0, outer.width() - 1, outer.height() - 1);
  painter.drawLine(0, outer.height() - 1, outer.width() - 1, outer.height() - 1);

  QRect caption(frame, frame, outer.width() - 2 * frame, kCaptionHeight - 1);
  bool active = isActiveWindow() || QGuiApplication::platformName() == QLatin1String("offscreen");
  QLinearGradient gradient(caption.topLeft(), caption.topRight());
  gradient.setColorAt(0, active ? QColor(0x0A, 0x24, 0x6A) : QColor(0x80, 0x80, 0x80));
  gradient.setColorAt(1, active ? QColor(0xA6, 0xCA, 0xF0) : QColor(0xC0, 0xC0, 0xC0));
  painter.fillRect(caption, gradient);

  int textLeft = caption.left() + 3;
  if (!form_->Icon().empty()) {
    QPixmap icon(ToQString(form_->Icon()));
    if (!icon.isNull()) {
      painter.drawPixmap(QRect(caption.left() + 1, caption.top() + 1, 16, 16), icon);
      textLeft = caption.left() + 20;
    }
  }
  QFont font = this->font();
  font.setBold(true);
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(active ? Qt::white : QColor(0xD4, 0xD0, 0xC8));
  painter.drawText(QRect(textLeft, caption.top(), caption.width() - 80, caption.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, windowTitle());

  if (form_->BorderStyle() == bsSizeable) {
    DrawButton(painter, HTMINBUTTON);
    DrawButton(painter, HTMAXBUTTON);
  }
  DrawButton(painter, HTCLOSE);
}

void FormWidget::DrawButton(QPainter& painter, THitTest button) {
  int left = 0, top = 0;
  form_->CaptionButtonRect(button, left, top);
  QRect r(left, top, kCaptionButtonWidth, kCaptionButtonHeight);
  bool down = form_->PressedButton() == button;
  QPalette pal = palette();
  painter.fillRect(r, pal.color(QPalette::Button));
  painter.setPen(down ? pal.color(QPalette::Shadow) : pal.color(QPalette::Light));
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(down ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow));
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
  painter.setPen(QPen(Qt::black, 1));
  QPoint c = r.center() + (down ? QPoint(1, 1) : QPoint(0, 0));
  switch (button) {
    case HTMINBUTTON:
      painter.fillRect(QRect(c.x() - 4, c.y() + 2, 6, 2), Qt::black);
      break;
    case HTMAXBUTTON:
      if (isMaximized()) {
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

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  auto* frame = new FormWidget(this);
  client_ = new QWidget(frame);
  client_->setAutoFillBackground(true);
  SetWidget(frame);
  WatchResize(client_);
  SetVisible(false);
  FrameResized();
}

TForm::~TForm() {
  DestroyComponents();
}

int TForm::FrameSize() const {
  return borderStyle_ == bsNone ? 0 : kFrameWidth;
}

int TForm::CaptionSize() const {
  return borderStyle_ == bsNone ? 0 : kCaptionHeight;
}

void TForm::FrameResized() {
  SyncBoundsFromWidget();
  if (client_ == nullptr) return;
  int frame = FrameSize();
  client_->setGeometry(frame, frame + CaptionSize(), std::max(0, Width() - 2 * frame),
                       std::max(0, Height() - 2 * frame - CaptionSize()));
}

void TForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width + 2 * FrameSize(), height + 2 * FrameSize() + CaptionSize());
  FrameResized();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  int clientWidth = ClientWidth(), clientHeight = ClientHeight();
  borderStyle_ = style;
  SetClientSize(clientWidth, clientHeight);
}

void TForm::SetIcon(const std::string& picture) {
  icon_ = picture;
  Widget()->setWindowIcon(QIcon(ToQString(picture)));
}

THitTest TForm::HitTest(int x, int y) const {
  int width = Width(), height = Height();
  if (x < 0 || y < 0 || x >= width || y >= height) return HTNOWHERE;
  int frame = FrameSize();
  if (frame == 0) return HTCLIENT;
  if (borderStyle_ == bsSizeable && Widget()->windowState() != Qt::WindowMaximized) {
    // Corners reach a caption button's width along each edge, as on the desktop.
    int corner = kCaptionButtonWidth;
    bool left = x < frame, right = x >= width - frame;
    bool top = y < frame, bottom = y >= height - frame;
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
    for (THitTest button : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
      if (borderStyle_ != bsSizeable && button != HTCLOSE) continue;
      int bl = 0, bt = 0;
      CaptionButtonRect(button, bl, bt);
      if (x >= bl && x < bl + kCaptionButtonWidth && y >= bt && y < bt + kCaptionButtonHeight) {
        return button;
      }
    }
    if (x < frame + 18) return HTSYSMENU;
    return HTCAPTION;
  }
  if (x < frame || y < frame || x >= width - frame || y >= height - frame) return HTNOWHERE;
  return HTCLIENT;
}

void TForm::CaptionButtonRect(THitTest button, int& left, int& top) const {
  int right = Width() - FrameSize() - 2;
  top = FrameSize() + 2;
  switch (button) {
    case HTCLOSE:
      left = right - kCaptionButtonWidth;
      break;
    case HTMAXBUTTON:
      left = right - 2 - 2 * kCaptionButtonWidth;
      break;
    default:
      left = right - 2 - 3 * kCaptionButtonWidth;
      break;
  }
}

void TForm::NonClientButtonDown(THitTest hit) {
  QWindow* window = Widget()->windowHandle();
  switch (hit) {
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
      pressedButton_ = hit;
      Widget()->update();
      return;
    case HTCAPTION:
      if (window != nullptr) window->startSystemMove();
      return;
    default:
      break;
  }
  Qt::Edges edges;
  if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) edges |= Qt::LeftEdge;
  if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) edges |= Qt::RightEdge;
  if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) edges |= Qt::TopEdge;
  if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) edges |= Qt::BottomEdge;
  if (edges != Qt::Edges() && window != nullptr) window->startSystemResize(edges);
}

void TForm::NonClientButtonUp(THitTest hit) {
  THitTest pressed = pressedButton_;
  pressedButton_ = HTNOWHERE;
  Widget()->update();
  if (pressed == HTNOWHERE || pressed != hit) return;
  switch (hit) {
    case HTMINBUTTON:
      Widget()->showMinimized();
      break;
    case HTMAXBUTTON:
      if (Widget()->isMaximized()) {
        Widget()->showNormal();
      } else {
        Widget()->showMaximized();
      }
      break;
    default:
      Close();
      break;
  }
}

void TForm::NonClientDoubleClick(THitTest hit) {
  if (hit == HTCAPTION && borderStyle_ == bsSizeable) {
    pressedButton_ = HTMAXBUTTON;
    NonClientButtonUp(HTMAXBUTTON);
  } else if (hit == HTSYSMENU) {
    Close();
  }
}

void TForm::CenterOnScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect desk = screen->availableGeometry();
  SetBounds(desk.left() + (desk.width() - Width()) / 2, desk.top() + (desk.height() - Height()) / 2,
            Width(), Height());
}

void TForm::CaptionChanged() {
  Widget()->setWindowTitle(ToQString(Caption()));
  Widget()->update();
}

void TForm::Show() {
  SetVisible(true);
  Widget()->show();
  Widget()->raise();
}

void TForm::Update() {
  Widget()->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TForm::CloseQuery() {
  bool canClose = true;
  try {
    OnCloseQuery(this, canClose);
  } catch (...) {
    Application->HandleException(this);
    return false;
  }
  return canClose;
}

void TForm::Close() {
  if (!CloseQuery()) return;
  Guarded(this, [this] { OnClose(this); });
  SetVisible(false);
  Widget()->hide();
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
  modalLoop_ = &loop;
  Widget()->setWindowModality(Qt::ApplicationModal);
  Show();
  if (Widget()->isVisible()) loop.exec();
  modalLoop_ = nullptr;
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  return modalResult_;
}

void TForm::DoCreate() {
  Guarded(this, [this] { OnCreate(this); });
}
