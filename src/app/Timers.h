#pragma once

#include "app/Classes.h"
#include "app/Events.h"

class QTimer;

namespace tidewatch {

// A timer on the main thread. An interval of 0 never fires.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);

  TNotifyEvent OnTimer;

 private:
  void Update();
  QTimer* timer_;
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace tidewatch
