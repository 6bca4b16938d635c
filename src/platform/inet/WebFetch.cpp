#include "platform/inet/WebFetch.h"

#include <curl/curl.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace tidewatch {

namespace {

struct TTransfer {
  std::string url;
  std::string body;
  std::size_t maxBytes = 0;
};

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
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
      done(url, false, {});
      return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.TimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBytes));
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_multi_add_handle(multi, easy);
    running[easy] = std::move(transfer);
  }

  void Finish(CURL* easy, CURLcode result) {
    auto found = running.find(easy);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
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
      curl_multi_perform(multi, &active);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : running) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    running.clear();
  }
};

TWebFetcher::TWebFetcher(TLimits limits, TDone done) : state_(std::make_unique<TState>()) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  state_->limits = limits;
  state_->done = std::move(done);
  state_->multi = curl_multi_init();
  state_->thread = std::thread([state = state_.get()] { state->Run(); });
}

TWebFetcher::~TWebFetcher() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  curl_multi_wakeup(state_->multi);
  state_->thread.join();
  curl_multi_cleanup(state_->multi);
}

void TWebFetcher::Fetch(const std::string& url) {
  {
    std::lock_guard lock(state_->mutex);
    state_->queued.push_back(url);
  }
  curl_multi_wakeup(state_->multi);
}

}  // namespace tidewatch
