#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/win/Windows.h"

namespace tidewatch {

using namespace win;

namespace {
TMessageBoxFunc& Handler() {
  static TMessageBoxFunc handler;
  return handler;
}

// The boxes on screen, innermost last.
std::vector<QMessageBox*>& OpenBoxes() {
  static std::vector<QMessageBox*> boxes;
  return boxes;
}

int Unanswered(unsigned flags) {
  return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

// Runs the box while it is on the list of open ones.
void Exec(QMessageBox& box) {
  OpenBoxes().push_back(&box);
  box.exec();
  std::erase(OpenBoxes(), &box);
}

// The window a box belongs to: the modal one in front, else the active one,
// else the one window on screen (the splash at start, the main window later).
QWidget* BoxOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowType() == Qt::Window) return widget;
  }
  return nullptr;
}

int ShowQtBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return IDOK;
  // With its owner as parent the box is transient for it and opens over its
  // middle; it can be neither minimised nor maximised.
  QMessageBox box(BoxOwner());
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONWARNING:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  if ((flags & 0x0F) == MB_YESNO) {
    QPushButton* yes = box.addButton(QString::fromUtf8("是(&Y)"), QMessageBox::YesRole);
    box.addButton(QString::fromUtf8("否(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    Exec(box);
    return box.clickedButton() == yes ? IDYES : IDNO;
  }
  box.addButton(QString::fromUtf8("确定"), QMessageBox::AcceptRole);
  Exec(box);
  return IDOK;
}
}  // namespace

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (ApplicationTerminating()) return Unanswered(flags);
  if (Handler()) return Handler()(text, caption, flags);
  return ShowQtBox(text, caption, flags);
}

void CloseMessageBoxes() {
  for (QMessageBox* box : OpenBoxes()) box->reject();
}

void SetMessageBoxHandler(TMessageBoxFunc handler) {
  Handler() = std::move(handler);
}

}  // namespace tidewatch
