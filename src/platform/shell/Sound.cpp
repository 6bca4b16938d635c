/*
 * PlaySound either hands the alias and flags to a test's handler, or maps the alias to a desktop
 * event id and queues it. One background thread owns the libcanberra context and plays what is
 * queued, so the caller never blocks on the sound server.
 */
#include "platform/shell/Sound.h"

#include <canberra.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tidewatch {

using namespace win;

namespace {

// The handler is copied under this lock and called outside it, so a handler may itself call
// SetPlaySoundHandler.
std::mutex handlerMutex;
TPlaySoundFunc& Handler() {
  static TPlaySoundFunc handler;
  return handler;
}

// Any other alias gives null and nothing is queued.
const char* EventId(const std::string& alias) {
  if (alias == "Minimize") return "window-minimized";
  if (alias == "RestoreUp") return "window-unminimized";
  return nullptr;
}

// Reaching the sound server can take a while, or fail; a thread of its own
// keeps both away from the window.
class TSoundPlayer {
 public:
  static TSoundPlayer& Instance() {
    // The thread starts on the first sound. At exit the jthread requests stop and joins.
    static TSoundPlayer player;
    return player;
  }
  void Play(const char* eventId) {
    {
      std::lock_guard lock(mutex_);
      // Pointers come from EventId's string literals, so queuing them needs no copy.
      pending_.push_back(eventId);
    }
    changed_.notify_one();
  }

 private:
  TSoundPlayer() : thread_([this](std::stop_token stop) { Run(stop); }) {}

  void Run(std::stop_token stop) {
    ca_context* context = nullptr;
    for (;;) {
      const char* eventId;
      {
        std::unique_lock lock(mutex_);
        // The wait returns false only when stop is requested with nothing pending, so sounds
        // queued before exit are still played.
        if (!changed_.wait(lock, stop, [&] { return !pending_.empty(); })) break;
        eventId = pending_.front();
        pending_.pop_front();
      }
      // The context is created on the first sound. If that fails, creation is tried again on the
      // next sound.
      if (context == nullptr && ca_context_create(&context) != CA_SUCCESS) context = nullptr;
      if (context != nullptr) {
        ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId, CA_PROP_CANBERRA_CACHE_CONTROL,
                        "permanent", nullptr);
      }
    }
    // The context is destroyed on the thread that created it.
    if (context != nullptr) ca_context_destroy(context);
  }

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<const char*> pending_;
  // Declared last, the thread starts after the mutex, condition and queue exist, and it is joined
  // before they are destroyed.
  std::jthread thread_;
};

}  // namespace

// The flags reach only a handler; the desktop path ignores them.
void PlaySound(const std::string& alias, DWORD flags) {
  TPlaySoundFunc handler;
  {
    std::lock_guard lock(handlerMutex);
    handler = Handler();
  }
  if (handler) {
    handler(alias, flags);
    return;
  }
  if (const char* eventId = EventId(alias)) TSoundPlayer::Instance().Play(eventId);
}

void SetPlaySoundHandler(TPlaySoundFunc handler) {
  std::lock_guard lock(handlerMutex);
  Handler() = std::move(handler);
}

}  // namespace tidewatch
