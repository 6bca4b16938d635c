#pragma once

#include <string>

#include "app/acComponent.h"
#include "platform/win/Windows.h"

namespace tidewatch {

// Window hooks: components on a form that take part in every message of the
// form's window, before and after the form's own handling, in a chain shared
// with other such components, and that follow the window when it is made
// anew. Each may own a hidden window of its own for timers, private messages
// and shell callbacks.

// Sent to the hook list's window, lParam = the destroyed window: move that
// window's hooks to the owner's new window.
constexpr win::UINT RehookMessage = 0x052D;
// Posted to a component's utility window: the owner's caption text changed.
constexpr win::UINT CaptionChangedMessage = 0x3A59;

// A message as a hook sees it; the result is what the window answers.
struct TMessage {
  win::UINT Msg = 0;
  win::WPARAM WParam = 0;
  win::LPARAM LParam = 0;
  win::LRESULT Result = 0;
};

class TacHookList;

class TacFormHookComponent : public TacComponent {
 public:
  // The owner must be a windowed control; otherwise EInvalidOperation.
  explicit TacFormHookComponent(TComponent* owner);
  ~TacFormHookComponent() override;

  void SetOwnerComponent(TComponent* owner) override;
  // The owner's window when the hook was attached.
  win::HWND OwnerWindow() const { return ownerWindow_; }

 protected:
  // Before the window's own handling; setting `handled` skips it (and the
  // older hooks). The message number may be changed.
  virtual void BeforeMessage(TMessage& msg, bool& handled);
  // After it, with its result, which may be changed.
  virtual void AfterMessage(TMessage& msg);
  // The hook has moved to the owner's re-created window.
  virtual void WindowRecreated();

 private:
  friend class TacHookList;
  void Attach();
  void Detach();
  win::LRESULT HookProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

  win::HWND ownerWindow_ = nullptr;
  win::WNDPROC previousProc_;
  win::WNDPROC replacementProc_;
  bool attached_ = false;
};

// A form hook with a hidden top-level window of its own, from construction
// to destruction; it answers WM_QUERYENDSESSION with 1.
class TacHFormHookComponent : public TacFormHookComponent {
 public:
  explicit TacHFormHookComponent(TComponent* owner);
  ~TacHFormHookComponent() override;

  win::HWND UtilityWindow() const { return utilityWindow_; }

 protected:
  virtual void UtilityWindowProc(TMessage& msg);

 private:
  win::HWND utilityWindow_ = nullptr;
  win::WNDPROC utilityProc_;
};

// A form hook that notices when the owner's caption text changes: each time
// the owner's window answers WM_GETTEXT through its procedure, the text is
// compared with the last one seen, and a change calls CaptionChanged (by way
// of a message posted to the utility window).
class TacHFormHookComponentWatchCaption : public TacHFormHookComponent {
 public:
  using TacHFormHookComponent::TacHFormHookComponent;

 protected:
  void AfterMessage(TMessage& msg) override;
  void UtilityWindowProc(TMessage& msg) override;
  virtual void CaptionChanged() = 0;

 private:
  std::string caption_;
};

}  // namespace tidewatch
