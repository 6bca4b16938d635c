#include "widgets/Button.h"

#include <QPushButton>

#include "app/ActnList.h"
#include "app/Application.h"
#include "app/QtBridge.h"

TButton::TButton(TComponent* owner) : TControl(owner) {
  auto* button = new QPushButton;
  button->setFocusPolicy(Qt::TabFocus);
  QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
  SetWidget(button);
}

void TButton::SetAction(TAction* action) {
  action_ = action;
  SetCaption(action->Caption());
}

void TButton::Click() {
  if (action_ != nullptr) {
    action_->Execute();
  } else {
    TControl::Click();
  }
}

void TButton::CaptionChanged() {
  static_cast<QPushButton*>(Widget())->setText(ToQString(Caption()));
}
