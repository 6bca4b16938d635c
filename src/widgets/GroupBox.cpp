#include "widgets/GroupBox.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace tidewatch {

namespace {
class GroupBoxWidget : public QWidget {
 public:
  explicit GroupBoxWidget(TGroupBox* box) : box_(box) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPalette palette = QApplication::palette();
    // The frame's top edge runs where the middle of a caption's line would be.
    int top = box_->Font().Height / 2;
    QRect frame(0, top, width() - 1, height() - top - 1);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
  }

 private:
  TGroupBox* box_;
};
}  // namespace

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
  SetWidget(new GroupBoxWidget(this));
}

}  // namespace tidewatch
