/*
 * Runs every transfer on one worker thread that owns a libcurl multi handle. Fetch queues a URL
 * under the mutex and wakes the poll. The thread's loop starts each queued URL as an easy handle,
 * drives all of them with multi_perform, and hands each finished body to the done callback. The
 * destructor sets stopping and wakes the poll, then joins the thread before the multi handle is
 * freed.
 */
#include "platform/inet/WebFetch.h"

#include "platform/inet/Curl.h"

#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace tidewatch {

using inet::Curl;
using inet::LoadCurl;

namespace {

// One fetch in flight: the URL reported back, the body gathered so far, and the cap that OnBody
// holds it to.
struct TTransfer {
  std::string url;
  std::string body;
  std::size_t maxBytes = 0;
};

// libcurl's write callback. With MaxBytes 1000, 600 bytes held and 500 more arriving, 1100 exceeds
// the cap, so it returns 0 and the URL is reported with ok false.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<TTransfer*>(user);
  std::size_t length = size * count;
  // Returning less than was given fails the transfer.
  if (transfer.body.size() + length > transfer.maxBytes) return 0;
  transfer.body.append(data, length);
  return length;
}

}  // namespace

struct TWebFetcher::TState {
  TLimits limits;
  TDone done;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::deque<std::string> queued;
  bool stopping = false;
  std::map<CURL*, std::unique_ptr<TTransfer>> running;
  std::thread thread;

  void Start(const std::string& url) {
    auto transfer = std::make_unique<TTransfer>();
    transfer->url = url;
    transfer->maxBytes = limits.MaxBytes;
    CURL* easy = Curl().easy_init();
    if (easy == nullptr) {
      done(url, false, {});
      return;
    }
    inet::SetWebTransfer(easy, url.c_str(), 5L);
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.TimeoutMs);
    // libcurl refuses at once when the announced size is too large; OnBody's cap covers bodies
    // whose length is not announced.
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBytes));
    Curl().easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    Curl().multi_add_handle(multi, easy);
    // The TTransfer stays keyed by its easy handle until Finish, since OnBody writes into it
    // through the pointer given as WRITEDATA.
    running[easy] = std::move(transfer);
  }

  void Finish(CURL* easy, CURLcode result) {
    auto found = running.find(easy);
    Curl().multi_remove_handle(multi, easy);
    Curl().easy_cleanup(easy);
    if (found == running.end()) return;
    std::unique_ptr<TTransfer> transfer = std::move(found->second);
    running.erase(found);
    done(transfer->url, result == CURLE_OK, transfer->body);
  }

  void Run() {
    for (;;) {
      std::deque<std::string> next;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        next.swap(queued);
      }
      for (const std::string& url : next) Start(url);
      int active = 0;
      Curl().multi_perform(multi, &active);
      int left = 0;
      while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
      }
      // Waits up to a second for socket activity or a multi_wakeup from Fetch or the destructor,
      // so new URLs and stopping are seen without that delay.
      Curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : running) {
      Curl().multi_remove_handle(multi, easy);
      Curl().easy_cleanup(easy);
    }
    running.clear();
  }
};

TWebFetcher::TWebFetcher(TLimits limits, TDone done) : state_(std::make_unique<TState>()) {
  state_->limits = limits;
  state_->done = std::move(done);
  if (LoadCurl() == nullptr) return;
  state_->multi = Curl().multi_init();
  if (state_->multi == nullptr) return;
  // The thread holds the raw state pointer; the destructor joins it before state_ is freed.
  state_->thread = std::thread([state = state_.get()] { state->Run(); });
}

TWebFetcher::~TWebFetcher() {
  if (state_->multi == nullptr) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  Curl().multi_wakeup(state_->multi);
  state_->thread.join();
  Curl().multi_cleanup(state_->multi);
}

void TWebFetcher::Fetch(const std::string& url) {
  if (state_->multi == nullptr) {
    state_->done(url, false, {});
    return;
  }
  {
    std::lock_guard lock(state_->mutex);
    state_->queued.push_back(url);
  }
  Curl().multi_wakeup(state_->multi);
}

}  // namespace tidewatch
