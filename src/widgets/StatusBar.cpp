#include "widgets/StatusBar.h"

#include <QLabel>

#include "app/QtBridge.h"

TStatusPane::TStatusPane(TComponent* owner) : TControl(owner) {
  auto* label = new QLabel;
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setIndent(2);
  SetWidget(label);
}

void TStatusPane::SetCentered(bool centered) {
  static_cast<QLabel*>(Widget())->setAlignment((centered ? Qt::AlignHCenter : Qt::AlignLeft) |
                                               Qt::AlignVCenter);
}

void TStatusPane::CaptionChanged() {
  static_cast<QLabel*>(Widget())->setText(ToQString(Caption()));
}
