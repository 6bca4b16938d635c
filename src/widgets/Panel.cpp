/*
 * A container whose grey frame is drawn by hand when the border width is nonzero; SetBorderWidth
 * also sets equal contents margins and realigns the controls on it.
 */
#include "widgets/Panel.h"

#include <QPainter>
#include <QWidget>

namespace tidewatch {

namespace {
class PanelWidget : public QWidget {
 public:
  int border = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (border == 0) return;
    QPainter painter(this);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The frame line is one pixel whatever the width; the margins alone reserve the rest.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};
}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  SetWidget(new PanelWidget);
  ColorChanged();
}

void TPanel::SetBorderWidth(int width) {
  static_cast<PanelWidget*>(Widget())->border = width;
  Widget()->setContentsMargins(width, width, width, width);
  Widget()->update();
  AlignControls();
}

}  // namespace tidewatch
