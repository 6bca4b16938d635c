#include "app/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/Application.h"
#include "app/QtBridge.h"

namespace {
// The window's own close box, Alt+F4 and the window manager's close go
// through TForm::Close.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm* form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    form_->Close();
  }

 private:
  TForm* form_;
};
}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetWidget(new FormWidget(this));
  SetVisible(false);
}

TForm::~TForm() {
  DestroyComponents();
}

void TForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width, height);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  Qt::WindowFlags flags = Qt::Window;
  if (style == bsNone) flags |= Qt::FramelessWindowHint;
  if (style == bsDialog) flags |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
  Widget()->setWindowFlags(flags);
  if (style == bsDialog) Widget()->setFixedSize(Width(), Height());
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

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (result != mrNone && modalLoop_ != nullptr) Close();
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
