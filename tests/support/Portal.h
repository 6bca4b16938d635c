#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace tidewatch {

// The demonstration portal (scripts/portal.py) on 127.0.0.1, started for a
// test with the faults it asks for, made the proxy of the process, and
// stopped with the object.
class TDemoPortal {
 public:
  explicit TDemoPortal(const std::vector<std::string>& options = {});
  ~TDemoPortal();
  int Port() const { return port_; }
  // The requests it answered, one JSON line each, in order.
  std::vector<std::string> Requests() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string log_;
};

}  // namespace tidewatch
