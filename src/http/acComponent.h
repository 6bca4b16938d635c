#pragma once

#include "app/Classes.h"

// The common base of the program's non-visual components of the HTTP client
// and the desktop integration: a component that remembers the component it
// was given as owner.
class TacComponent : public TComponent {
 public:
  explicit TacComponent(TComponent* owner) : TComponent(owner), ownerComponent_(owner) {}

  TComponent* OwnerComponent() const { return ownerComponent_; }
  virtual void SetOwnerComponent(TComponent* owner) { ownerComponent_ = owner; }

 private:
  TComponent* ownerComponent_;
};
