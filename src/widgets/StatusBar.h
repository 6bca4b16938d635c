#pragma once

#include <string>

#include "app/Controls.h"

namespace tidewatch {

// One pane of the status bar: a sunken field showing a line of text.
class TStatusPane : public TControl {
 public:
  explicit TStatusPane(TComponent* owner);
  void SetCentered(bool centered);

 protected:
  void CaptionChanged() override;
};

class TTimer;

// The pane that shows the date and time, refreshed every half second and
// repainted only when its text changes.
class TStatusClock : public TStatusPane {
 public:
  explicit TStatusClock(TComponent* owner);
  // Reads the clock and shows its text; what the timer does.
  void Tick();
  // The text for a moment: the desktop's short date and long time.
  static std::string FormatNow();

  // Tests read a clock of their own.
  std::string (*Now)() = &TStatusClock::FormatNow;
  // Runs each time the text, and so the picture, changes.
  TNotifyEvent OnChange;

 protected:
  void CaptionChanged() override;

 private:
  TTimer* timer_;
};

}  // namespace tidewatch
