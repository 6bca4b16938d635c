#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tidewatch {

// Fetches the small resources of a page shown to the user (the pictures of
// an item page) on a thread of its own, several at once, with the proxy
// settings of the environment as the program's transfers use them. Only
// http: and https: are fetched, redirects included; a body beyond the size
// limit or a transfer beyond the time limit fails.
class TWebFetcher {
 public:
  struct TLimits {
    std::size_t MaxBytes;
    long TimeoutMs;
  };
  // Runs on the fetcher's thread once per URL asked for: the body, or
  // `ok` false when the transfer failed; at once on the caller's thread
  // when no transfer can start (libcurl missing).
  using TDone = std::function<void(const std::string& url, bool ok, const std::string& body)>;

  TWebFetcher(TLimits limits, TDone done);
  // Stops the thread at once; transfers still running are dropped unreported.
  ~TWebFetcher();
  TWebFetcher(const TWebFetcher&) = delete;
  TWebFetcher& operator=(const TWebFetcher&) = delete;

  void Fetch(const std::string& url);

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

}  // namespace tidewatch
