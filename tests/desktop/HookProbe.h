#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/acClasses.h"

namespace tidewatch {

// A hook that records what it sees and can be told to take part.
class THookProbe : public TacHFormHookComponentWatchCaption {
 public:
  THookProbe(TComponent* owner, std::string name, std::vector<std::string>* log = nullptr)
      : TacHFormHookComponentWatchCaption(owner), name_(std::move(name)), log_(log) {}

  // The messages whose passage is written to the log.
  win::UINT Logged = win::WM_GETTEXTLENGTH;
  std::function<void(TMessage&, bool&)> Before;
  std::function<void(TMessage&)> After;
  // Every message seen before the window's handling: number and wParam.
  std::vector<std::pair<win::UINT, win::WPARAM>> Seen;
  int Recreated = 0;
  int CaptionChanges = 0;

 protected:
  void BeforeMessage(TMessage& msg, bool& handled) override {
    Seen.emplace_back(msg.Msg, msg.WParam);
    if (log_ != nullptr && msg.Msg == Logged) log_->push_back(name_ + " before");
    if (Before) Before(msg, handled);
  }
  void AfterMessage(TMessage& msg) override {
    TacHFormHookComponentWatchCaption::AfterMessage(msg);
    if (log_ != nullptr && msg.Msg == Logged) {
      log_->push_back(name_ + " after " + std::to_string(msg.Result));
    }
    if (After) After(msg);
  }
  void WindowRecreated() override { ++Recreated; }
  void CaptionChanged() override { ++CaptionChanges; }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

}  // namespace tidewatch
