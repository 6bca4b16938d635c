#pragma once

#include <string>

#include "app/Controls.h"

namespace tidewatch {

// A picture from a file, drawn at the control's top left or stretched to
// fill the control.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  // A missing or broken file leaves the control empty.
  void LoadFromFile(const std::string& path);
  bool Empty() const;
  void SetStretch(bool stretch);
};

}  // namespace tidewatch
