#pragma once

#include "app/Controls.h"

namespace tidewatch {

// A bar that fills to a percentage and shows it.
class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TComponent* owner);
  int Percent() const { return percent_; }
  // Held within 0 to 100.
  void SetPercent(int percent);
  // Runs after every setting, changed or not.
  TNotifyEvent OnChange;

 private:
  int percent_ = 0;
};

// The floating panel of a long operation: a rounded inner border with a
// shadow of its own colour.
class TProgressPanel : public TWinControl {
 public:
  explicit TProgressPanel(TComponent* owner);
  void SetShadowColor(TColor color);
  TColor ShadowColor() const { return shadowColor_; }

 private:
  TColor shadowColor_ = clRed;
};

}  // namespace tidewatch
