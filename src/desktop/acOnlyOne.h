#pragma once

#include "app/Events.h"
#include "app/acComponent.h"
#include "platform/win/NamedMutex.h"

namespace tidewatch {

// Keeps a second copy of the program from running beside the first. Once its
// owner's components are loaded it claims a system-wide name, the application
// title; a copy that finds the name taken tells so, brings the first copy's
// window forward and ends without showing its main window.
class TacOnlyOne : public TacComponent {
 public:
  explicit TacOnlyOne(TComponent* owner);
  ~TacOnlyOne() override;

  bool CloseSecond = true;
  bool SwitchToPrevious = true;
  TNotifyEvent OnAlreadyExist;

  // Whether another copy holds the name; this copy holds it from the first
  // call on when none does.
  bool AnotherInstanceRunning();
  // Brings the first copy's window forward, restoring it when minimised.
  void SwitchToPreviousInstance();

 protected:
  void Loaded() override;

 private:
  HANDLE mutex_ = INVALID_HANDLE;
  bool anotherRunning_ = false;
};

}  // namespace tidewatch
