/*
 * Raises the silent abort error and fills message templates; Format replaces only the first "%s".
 */
#include "app/SysUtils.h"

namespace tidewatch {

void Abort() {
  throw EAbort();
}

std::string Format(const std::string& format, const std::string& arg) {
  std::string out = format;
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, arg);
  return out;
}

}  // namespace tidewatch
