/*
 * Keeps the ownership tree and the two-way free-notification links of components. A component
 * joins its owner's list when built and leaves it when destroyed. Destruction first tells each
 * linked component through Notification(this, opRemove), then deletes its owned components newest
 * first. The loading mark spreads down the tree with BeginLoading, and EndLoading clears it
 * bottom-up through Loaded(). Notification passes down through every owned component, so a removal
 * reaches all descendants.
 */
#include "app/Classes.h"

#include <algorithm>

namespace tidewatch {

namespace {
// Removes every occurrence of item; an item that is not there leaves the list unchanged.
void Erase(std::vector<TComponent*>& list, TComponent* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ == nullptr) return;
  owner_->InsertComponent(this);
  // Made while its owner is being loaded, it is part of what is loaded.
  if (owner_->IsLoading()) state_ |= csLoading;
}

void TComponent::operator delete(TComponent* component, std::destroying_delete_t) {
  // The mark is set before the most-derived destructor runs. dynamic_cast<void*> gives the address
  // of the whole allocated object, which must be saved because the destructor ends the object it
  // is read from.
  component->SetDestroying();
  void* whole = dynamic_cast<void*>(component);
  component->~TComponent();
  ::operator delete(whole);
}

void* TComponent::operator new(std::size_t size) {
  return ::operator new(size);
}

void TComponent::operator delete(void* memory) {
  ::operator delete(memory);
}

TComponent::~TComponent() {
  SetDestroying();
  // Everyone that asked is told before anything is torn down, so references
  // to this component are dropped while it is still whole.
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    // The link is two-way, so the back link is dropped first; other's own destruction then never
    // reaches back to this component.
    Erase(other->freeNotifies_, this);
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_) {
    if (c->Name() == name) return c;
  }
  return nullptr;
}

void TComponent::BeginLoading() {
  state_ |= csLoading;
  for (TComponent* c : components_) c->BeginLoading();
}

void TComponent::EndLoading() {
  // Iterates a copy, so a Loaded() override that adds or removes owned components does not
  // invalidate the loop.
  for (TComponent* c : std::vector<TComponent*>(components_)) c->EndLoading();
  // Only a component still marked loading gets Loaded(), and the base Loaded() clears the mark.
  if (IsLoading()) Loaded();
}

void TComponent::Loaded() {
  state_ &= ~csLoading;
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
    freeNotifies_.push_back(component);
  }
  if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
      component->freeNotifies_.end()) {
    component->freeNotifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  Erase(freeNotifies_, component);
  Erase(component->freeNotifies_, this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    delete c;  // its destructor removes it from components_
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // A removed component leaves this list before the call goes down, so descendants already see it
  // gone.
  if (operation == opRemove) Erase(components_, component);
  for (TComponent* c : std::vector<TComponent*>(components_)) c->Notification(component, operation);
}

void TComponent::InsertComponent(TComponent* component) {
  components_.push_back(component);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  // The base Notification already erases component; this Erase still removes it when an override
  // does not call the base.
  Notification(component, opRemove);
  Erase(components_, component);
}

}  // namespace tidewatch
