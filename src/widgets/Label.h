#pragma once

#include "app/Controls.h"

namespace tidewatch {

// A line of text, optionally with a shadow and a transparent background.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);

  void SetTransparent(bool transparent);
  // A shadow of `color` one pixel right and below the text; clNone for none.
  void SetShadowColor(TColor color);
  TColor ShadowColor() const { return shadowColor_; }

 protected:
  void CaptionChanged() override;

 private:
  TColor shadowColor_ = clNone;
};

}  // namespace tidewatch
