#pragma once

#include <string>

#include "app/Controls.h"

namespace tidewatch {

class TAction;

// A push button; bound to an action it takes the action's caption and runs it.
class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);
  void SetAction(TAction* action);
  // A strip of two equal pictures side by side: the normal face and the
  // disabled one. A missing picture leaves the button without a glyph.
  void SetGlyph(const std::string& picture);
  // A flat face of this colour that lights up under the mouse.
  void SetHotTrack(TColor face);
  void Click() override;

 protected:
  void CaptionChanged() override;

 private:
  TAction* action_ = nullptr;
};

}  // namespace tidewatch
