#pragma once

#include "app/Controls.h"

namespace tidewatch {

// A plain container with a background colour.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  // A flat frame of `width` pixels inside the panel's edge.
  void SetBorderWidth(int width);
};

}  // namespace tidewatch
