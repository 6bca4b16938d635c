#pragma once

// What both start-up probes report: milliseconds from the launch time the
// script passes in (CLOCK_REALTIME, nanoseconds) and the resident set size.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

inline double MillisecondsSince(const char* launchNanoseconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  return static_cast<double>(nowNs - std::atoll(launchNanoseconds)) / 1e6;
}

inline long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}
