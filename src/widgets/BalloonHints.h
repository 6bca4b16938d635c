#pragma once

#include "app/Classes.h"

namespace tidewatch {

// The look of every hint of the program: shown once the mouse has rested
// for the delay, left-aligned text on the desktop's hint colour, with a shadow.
class TBalloonHints : public TComponent {
 public:
  explicit TBalloonHints(TComponent* owner, int delay = 500);
  int Delay() const { return delay_; }

 private:
  int delay_;
};

}  // namespace tidewatch
