/*
 * Runs every message of a hooked window through a chain of replaced window procedures, one per
 * attached form hook component, so each hook sees the message in BeforeMessage, then the older
 * hooks and the window's own procedure, then AfterMessage. A single process-wide TacHookList, made
 * on the first attach and deleted once no hook remains, keeps the hooks in attachment order and
 * rebuilds a window's chain from that order whenever a hook joins or leaves. When a hooked window
 * is destroyed while its component lives on, the oldest hook posts RehookMessage to the list's
 * hidden window, which later attaches the hooks to the owner's new window. The derived classes
 * give each component a hidden utility window and deliver caption-change notices through it.
 */
#include "desktop/acClasses.h"

#include <algorithm>
#include <vector>

#include "app/Application.h"
#include "app/Controls.h"
#include "app/SysUtils.h"

namespace tidewatch {

using namespace win;

// Every attached form hook of the process, in attachment order, with a
// hidden window on which re-hooking after a window's re-creation runs.
class TacHookList {
 public:
  static TacHookList* Instance() { return instance_; }
  static TacHookList& Acquire() {
    if (instance_ == nullptr) instance_ = new TacHookList;
    return *instance_;
  }
  // Called from a hook's destructor and from a failed Attach, so the list and its window outlive
  // only the last hook.
  static void ReleaseIfEmpty() {
    if (instance_ != nullptr && instance_->hooks_.empty()) {
      delete instance_;
      instance_ = nullptr;
    }
  }

  HWND Window() const { return window_; }
  bool Holds(const TacFormHookComponent* hook) const {
    return std::find(hooks_.begin(), hooks_.end(), hook) != hooks_.end();
  }
  void Append(TacFormHookComponent* hook) {
    // Removing first means a hook is never listed twice, and one that attaches again moves to the
    // end and becomes the newest.
    Remove(hook);
    hooks_.push_back(hook);
  }
  void Remove(TacFormHookComponent* hook) { std::erase(hooks_, hook); }

  // The procedure `hwnd` had before any hook.
  WNDPROC BaseProc(HWND hwnd) const {
    // The first attached hook of the window in list order is the oldest, so its previousProc_ is
    // what the window had before any hook; with none attached, the window's current procedure is
    // the base.
    for (const auto* hook : hooks_) {
      if (hook->attached_ && hook->ownerWindow_ == hwnd) return hook->previousProc_;
    }
    return GetWindowProc(hwnd);
  }

  // The first hook passes to the base procedure, each later one to the hook
  // before it; the window's procedure is the newest hook's.
  void Rechain(HWND hwnd, WNDPROC base) const {
    // Example: hooks A then B on the window, base P: A.previousProc_ becomes P, B.previousProc_
    // becomes A's replacement, and the window gets B's, so messages run B, A, P. With no attached
    // hook the window gets its base back.
    WNDPROC previous = base;
    for (auto* hook : hooks_) {
      if (!hook->attached_ || hook->ownerWindow_ != hwnd) continue;
      hook->previousProc_ = previous;
      previous = hook->replacementProc_;
    }
    SetWindowProc(hwnd, previous);
  }

 private:
  TacHookList() {
    RegisterClass(WNDCLASS{"TacHookList", MakeWndProc(&DefWindowProc)});
    window_ = CreateWindowEx(0, "TacHookList", "", WS_POPUP, 0, 0, 0, 0);
    SetWindowProc(window_, MakeWndProc(&WindowProc));
  }
  ~TacHookList() { DestroyWindow(window_); }

  static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    try {
      // Answering 1 keeps the hidden window from holding up the end of a session.
      if (msg == WM_QUERYENDSESSION) return 1;
      if (msg == RehookMessage) {
        if (instance_ != nullptr) instance_->Rehook(reinterpret_cast<HWND>(lParam));
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    } catch (...) {
      if (Application != nullptr) Application->HandleException(nullptr);
      return 0;
    }
  }

  // The window is gone, so its hooks are let go without re-chaining, newest
  // first, then attached to their owners' new windows in their old order.
  void Rehook(HWND destroyed) {
    std::vector<TacFormHookComponent*> moved;
    // Hooks are marked unattached before anything is rebuilt, so BaseProc never reads a procedure
    // belonging to the destroyed window.
    for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it) {
      TacFormHookComponent* hook = *it;
      if (hook->ownerWindow_ != destroyed || !hook->attached_) continue;
      hook->attached_ = false;
      FreeObjectWndProc(hook->replacementProc_);
      hook->replacementProc_ = WNDPROC();
      // Inserting at the front turns the newest-first walk back into oldest-first order.
      moved.insert(moved.begin(), hook);
    }
    for (TacFormHookComponent* hook : moved) {
      // Attach makes a new replacement procedure because the old one was freed and cleared above;
      // each Append moves the hook to the end, so the moved hooks become the newest, in their old
      // order.
      hook->Attach();
      hook->WindowRecreated();
    }
  }

  static inline TacHookList* instance_ = nullptr;
  HWND window_ = nullptr;
  std::vector<TacFormHookComponent*> hooks_;
};

TacFormHookComponent::TacFormHookComponent(TComponent* owner) : TacComponent(owner) {
  Attach();
}

TacFormHookComponent::~TacFormHookComponent() {
  Detach();
  TacHookList::ReleaseIfEmpty();
}

void TacFormHookComponent::SetOwnerComponent(TComponent* owner) {
  Detach();
  TacComponent::SetOwnerComponent(owner);
  Attach();
}

void TacFormHookComponent::Attach() {
  auto* control = dynamic_cast<TWinControl*>(OwnerComponent());
  if (control == nullptr) {
    // The list is released before throwing when this was its only possible user, so a failed
    // construction leaves no list behind.
    TacHookList::ReleaseIfEmpty();
    throw EInvalidOperation("Owner must be TWinControl or its successor!");
  }
  TacHookList& list = TacHookList::Acquire();
  list.Append(this);
  // Kept across detaches only while set; Detach frees it, so each Attach after a Detach makes a
  // fresh one.
  if (!replacementProc_) {
    replacementProc_ = MakeObjectWndProc([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
      return HookProc(hwnd, msg, wParam, lParam);
    });
  }
  ownerWindow_ = control->Handle();
  // Without a window the hook is listed but stays unattached, and Rechain skips it.
  if (ownerWindow_ == nullptr) return;
  // The base must be read before attached_ is set: for the window's only hook, BaseProc would
  // otherwise return this hook's own stale previousProc_.
  const WNDPROC base = list.BaseProc(ownerWindow_);
  attached_ = true;
  list.Rechain(ownerWindow_, base);
}

void TacFormHookComponent::Detach() {
  TacHookList* list = TacHookList::Instance();
  if (list != nullptr) {
    // Read before removal, because when this is the oldest hook its previousProc_ is the base and
    // is lost once it leaves the list.
    const WNDPROC base = ownerWindow_ != nullptr ? list->BaseProc(ownerWindow_) : WNDPROC();
    list->Remove(this);
    attached_ = false;
    if (ownerWindow_ != nullptr) list->Rechain(ownerWindow_, base);
  }
  attached_ = false;
  ownerWindow_ = nullptr;
  if (replacementProc_) FreeObjectWndProc(replacementProc_);
  replacementProc_ = WNDPROC();
}

LRESULT TacFormHookComponent::HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  try {
    TacHookList* list = TacHookList::Instance();
    // The first hook of a window that goes while this component stays asks
    // for the move to the window that will replace it.
    if (msg == WM_DESTROY && !IsDestroying() && list != nullptr &&
        previousProc_ == list->BaseProc(hwnd)) {
      PostMessage(list->Window(), RehookMessage, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    bool handled = false;
    // A handled message skips CallWindowProc, so the older hooks and the window never see it and
    // Result stays as BeforeMessage set it.
    BeforeMessage(message, handled);
    if (!handled) {
      message.Result =
          CallWindowProc(previousProc_, hwnd, message.Msg, message.WParam, message.LParam);
    }
    // Handling the message may have destroyed this component.
    list = TacHookList::Instance();
    if (list != nullptr && list->Holds(this)) AfterMessage(message);
  } catch (...) {
    if (Application != nullptr) Application->HandleException(this);
  }
  return message.Result;
}

void TacFormHookComponent::BeforeMessage(TMessage&, bool&) {}
void TacFormHookComponent::AfterMessage(TMessage&) {}
void TacFormHookComponent::WindowRecreated() {}

TacHFormHookComponent::TacHFormHookComponent(TComponent* owner) : TacFormHookComponent(owner) {
  RegisterClass(WNDCLASS{"TacUtilityWindow", MakeWndProc(&DefWindowProc)});
  utilityWindow_ = CreateWindowEx(0, "TacUtilityWindow", "", WS_POPUP, 0, 0, 0, 0);
  utilityProc_ = MakeObjectWndProc([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam, 0};
    UtilityWindowProc(message);
    return message.Result;
  });
  SetWindowProc(utilityWindow_, utilityProc_);
}

TacHFormHookComponent::~TacHFormHookComponent() {
  // The window goes before its procedure is freed, so no message reaches a freed procedure.
  DestroyWindow(utilityWindow_);
  FreeObjectWndProc(utilityProc_);
}

void TacHFormHookComponent::UtilityWindowProc(TMessage& msg) {
  msg.Result = msg.Msg == WM_QUERYENDSESSION
                   ? 1
                   : DefWindowProc(utilityWindow_, msg.Msg, msg.WParam, msg.LParam);
}

void TacHFormHookComponentWatchCaption::AfterMessage(TMessage& msg) {
  TacHFormHookComponent::AfterMessage(msg);
  if (msg.Msg != WM_GETTEXT) return;
  auto* owner = dynamic_cast<TControl*>(OwnerComponent());
  // The last caption seen starts empty, so the first non-empty caption counts as a change.
  if (owner == nullptr || owner->Caption() == caption_) return;
  caption_ = owner->Caption();
  // Posted rather than called, so CaptionChanged runs after the WM_GETTEXT answer has returned,
  // not inside it.
  PostMessage(UtilityWindow(), CaptionChangedMessage, 0, 0);
}

void TacHFormHookComponentWatchCaption::UtilityWindowProc(TMessage& msg) {
  if (msg.Msg == CaptionChangedMessage) {
    CaptionChanged();
    return;
  }
  TacHFormHookComponent::UtilityWindowProc(msg);
}

}  // namespace tidewatch
