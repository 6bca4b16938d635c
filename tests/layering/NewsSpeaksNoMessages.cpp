// Compiled by the layering tests, never linked: a unit above the platform
// layer that includes the HTTP component sees the window layer's names only
// when it names their namespace.
#include "http/acHTTP.h"

namespace tidewatch {

long Probe() {
#if defined(PROBE_SendMessage)
  return SendMessage(nullptr, 0x0400, 0, 0);
#elif defined(PROBE_WM_USER)
  return WM_USER;
#else
  return win::SendMessage(nullptr, win::WM_USER, 0, 0);
#endif
}

}  // namespace tidewatch
