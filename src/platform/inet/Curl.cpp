#include "platform/inet/Curl.h"

#include <dlfcn.h>

namespace tidewatch::inet {

namespace {

// The name of libcurl's run-time library, stable across its versions.
constexpr const char* kLibrary = "libcurl.so.4";

template <class F>
bool Resolve(void* library, const char* name, F& entry) {
  entry = reinterpret_cast<F>(dlsym(library, name));
  return entry != nullptr;
}

const TCurl* Load() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static TCurl curl;
  bool resolved = true;
#define TIDEWATCH_CURL_RESOLVE(name) \
  resolved = resolved && Resolve(library, "curl_" #name, curl.name);
  TIDEWATCH_CURL_ENTRIES(TIDEWATCH_CURL_RESOLVE)
#undef TIDEWATCH_CURL_RESOLVE
  // The library stays loaded for the rest of the run: handles of it may
  // live until the end.
  if (!resolved || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &curl;
}

}  // namespace

const TCurl* LoadCurl() {
  static const TCurl* const curl = Load();
  return curl;
}

void SetWebTransfer(CURL* easy, const char* url, long maxRedirects) {
  const TCurl& curl = Curl();
  curl.easy_setopt(easy, CURLOPT_URL, url);
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
}

}  // namespace tidewatch::inet
