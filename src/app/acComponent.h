#pragma once

#include "app/Classes.h"

namespace tidewatch {

// The common base of the program's non-visual components of the HTTP client
// and the desktop integration: a component that remembers the component it
// was given as owner, and through it the form it sits on.
class TacComponent : public TComponent {
 public:
  explicit TacComponent(TComponent* owner) : TComponent(owner), ownerComponent_(owner) {}

  TComponent* OwnerComponent() const { return ownerComponent_; }
  virtual void SetOwnerComponent(TComponent* owner) { ownerComponent_ = owner; }
  // The owner when it is a form.
  virtual TForm* GetOwnerForm() const {
    return ownerComponent_ != nullptr ? ownerComponent_->AsForm() : nullptr;
  }

 private:
  TComponent* ownerComponent_;
};

}  // namespace tidewatch
