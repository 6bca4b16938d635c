#include "widgets/Panel.h"

#include <QWidget>

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  SetWidget(new QWidget);
  ColorChanged();
}
