#include "desktop/acOnlyOne.h"

#include "app/Application.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/Windows.h"

namespace tidewatch {

using namespace win;

TacOnlyOne::TacOnlyOne(TComponent* owner) : TacComponent(owner) {}

TacOnlyOne::~TacOnlyOne() {
  if (mutex_ != INVALID_HANDLE) CloseHandle(mutex_);
}

void TacOnlyOne::Loaded() {
  TacComponent::Loaded();
  if (!AnotherInstanceRunning()) return;
  if (OnAlreadyExist) OnAlreadyExist(this);
  if (SwitchToPrevious) SwitchToPreviousInstance();
  if (CloseSecond) {
    Application->ShowMainForm = false;
    Application->Terminate();
  }
}

bool TacOnlyOne::AnotherInstanceRunning() {
  if (mutex_ != INVALID_HANDLE) return anotherRunning_;
  bool alreadyExists = false;
  mutex_ = CreateNamedMutex(Application->Title(), alreadyExists);
  // A name that cannot be made at all counts as taken: better no second
  // window than two copies writing one read-state file.
  anotherRunning_ = alreadyExists || mutex_ == INVALID_HANDLE;
  return anotherRunning_;
}

void TacOnlyOne::SwitchToPreviousInstance() {
  SetWindowText(Application->Handle(), "");
  // Only another process's window: this copy's own windows may carry the
  // title too.
  HWND previous = FindRemoteWindow(Application->Title());
  if (previous == nullptr) return;
  if (IsIconic(previous)) {
    ShowWindow(previous, SW_RESTORE);
  } else {
    BringWindowToTop(previous);
  }
  SetForegroundWindow(previous);
}

}  // namespace tidewatch
