#pragma once

#include <new>
#include <string>
#include <vector>

namespace tidewatch {

// The component model the program's units stand on: every component has an
// owner that destroys it, and components that hold a reference to another ask
// to be told when it goes away.

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

class TForm;

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag : unsigned { csLoading = 1u << 0, csDestroying = 1u << 1 };

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  // Deleting a component marks it as being destroyed before any destructor
  // runs, so a derived class's destructor, and everything it sets off, sees
  // IsDestroying(). A component that is not deleted (one of automatic
  // storage) is marked when the base destructor runs.
  void operator delete(TComponent* component, std::destroying_delete_t);
  // The global pair, named here so that allocation and release match (and a
  // constructor that throws can give the memory back).
  static void* operator new(std::size_t size);
  static void operator delete(void* memory);

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<TComponent*>& Components() const { return components_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* FindComponent(const std::string& name) const;

  // This component as a form, or null; lets code that must not depend on the
  // toolkit's windows tell forms apart.
  virtual TForm* AsForm() { return nullptr; }

  unsigned ComponentState() const { return state_; }
  bool IsLoading() const { return (state_ & csLoading) != 0; }
  bool IsDestroying() const { return (state_ & csDestroying) != 0; }

  // Marks this component and everything it owns as being loaded; Loaded()
  // runs on each once loading ends, owned components first.
  void BeginLoading();
  void EndLoading();

  // `component` gets Notification(this, opRemove) when this one is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Destroys the owned components now, newest first. A derived class whose
  // owned components refer back to its own members calls this from its
  // destructor, before those members go.
  void DestroyComponents();

 protected:
  virtual void Loaded();
  virtual void Notification(TComponent* component, TOperation operation);
  void SetDestroying() { state_ |= csDestroying; }

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_;
  std::string name_;
  unsigned state_ = 0;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
};

}  // namespace tidewatch
