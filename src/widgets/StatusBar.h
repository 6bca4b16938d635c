#pragma once

#include <string>

#include "app/Controls.h"

class QTimer;

namespace tidewatch {

// One pane of the status bar: a sunken field showing a line of text.
class TStatusPane : public TControl {
 public:
  explicit TStatusPane(TComponent* owner);
  void SetCentered(bool centered);

 protected:
  void CaptionChanged() override;
};

// The pane that shows the date and time. It wakes once a second, just after
// the second turns, and repaints only when its text changes.
class TStatusClock : public TStatusPane {
 public:
  explicit TStatusClock(TComponent* owner);
  ~TStatusClock() override;
  // Reads the clock and shows its text.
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
  void WakeOnNextSecond();
  QTimer* timer_;
};

}  // namespace tidewatch
