/*
 * Drives a QTimer that the TTimer owns. The timeout signal runs OnTimer inside Guarded, and Update
 * starts or stops the timer whenever the enabled flag or the interval changes; an interval of 0 or
 * less keeps it stopped.
 */
#include "app/Timers.h"

#include <QTimer>

#include "app/Application.h"

namespace tidewatch {

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, [this] { Guarded(this, [this] { OnTimer(this); }); });
  Update();
}

TTimer::~TTimer() {
  delete timer_;
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

void TTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  Update();
}

void TTimer::Update() {
  if (enabled_ && interval_ > 0) {
    timer_->start(interval_);
  } else {
    timer_->stop();
  }
}

}  // namespace tidewatch
