#pragma once

#include "app/Controls.h"

class TAction;

// A push button; bound to an action it takes the action's caption and runs it.
class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);
  void SetAction(TAction* action);
  void Click() override;

 protected:
  void CaptionChanged() override;

 private:
  TAction* action_ = nullptr;
};
