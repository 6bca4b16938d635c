#pragma once

#include "app/Controls.h"

namespace tidewatch {

// An etched frame around a group of controls, placed like a panel's. The
// layouts leave its caption empty.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
};

}  // namespace tidewatch
