#pragma once

#include <curl/curl.h>

namespace tidewatch::inet {

// libcurl is loaded the first time a transfer, an address or a date needs
// it, not at start: it brings some thirty libraries of its own (TLS,
// Kerberos, LDAP, SSH …) that a session without a download never touches.
// Every use of libcurl goes through these entry points.
// clang-format off
#define TIDEWATCH_CURL_ENTRIES(X)                                                 \
  X(global_init) X(free) X(getdate) X(slist_append) X(slist_free_all)             \
  X(easy_init) X(easy_cleanup) X(easy_reset) X(easy_setopt) X(easy_getinfo)       \
  X(easy_pause) X(easy_header) X(easy_unescape)                                   \
  X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle)       \
  X(multi_perform) X(multi_poll) X(multi_wakeup) X(multi_info_read)               \
  X(url) X(url_cleanup) X(url_set) X(url_get)
// clang-format on

struct TCurl {
#define TIDEWATCH_CURL_MEMBER(name) decltype(&curl_##name) name;
  TIDEWATCH_CURL_ENTRIES(TIDEWATCH_CURL_MEMBER)
#undef TIDEWATCH_CURL_MEMBER
};

// The library, loaded and initialised by the first call from any thread;
// null when it cannot be loaded, and then every transfer fails.
const TCurl* LoadCurl();
// What every transfer of the program sets: its address, http and https
// only (redirects included, up to `maxRedirects`), and no signals.
void SetWebTransfer(CURL* easy, const char* url, long maxRedirects);

// The library for code that runs only after LoadCurl() succeeded.
inline const TCurl& Curl() {
  return *LoadCurl();
}

}  // namespace tidewatch::inet
