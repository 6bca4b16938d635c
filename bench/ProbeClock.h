#pragma once

// What both start-up probes report: milliseconds from the launch time the
// script passes in (CLOCK_REALTIME, nanoseconds) and the resident set size.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace tidewatch {

inline double MillisecondsSince(const char* launchNanoseconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  return static_cast<double>(nowNs - std::atoll(launchNanoseconds)) / 1e6;
}

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 if absent.
inline long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

inline long ResidentKiB() {
  return StatusKiB("VmRSS:");
}

// Prints the time since launch when the window is shown (its list is built
// by then) and once its first paint is complete.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(const char* launch) : launch_(launch) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && !mapped_) {
      mapped_ = true;
      std::printf("mapped_ms %.1f\n", MillisecondsSince(launch_));
    }
    // Timed once the whole first paint of the window, children included,
    // is done: the next turn of the loop after the window's own paint.
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [this] { std::printf("shown_ms %.1f\n", MillisecondsSince(launch_)); });
    }
    return false;
  }

 private:
  const char* launch_;
  bool mapped_ = false;
  bool seen_ = false;
};

}  // namespace tidewatch
