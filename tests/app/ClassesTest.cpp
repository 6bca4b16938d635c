/*
 * Exercises component ownership, free notifications and loading through TProbe. TProbe writes to
 * the shared events log when it is destroyed, when Loaded runs and when a watched component is
 * removed. Its destructor logs whether IsDestroying was already set, which tells a deleted or
 * owner-freed component from one merely leaving scope. Each test clears the log first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Classes.h"

using namespace tidewatch;

namespace {
std::vector<std::string> events;

class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::string name) : TComponent(owner) { SetName(std::move(name)); }
  ~TProbe() override {
    events.push_back((IsDestroying() ? "destroy " : "destroy unmarked ") + Name());
  }
  TComponent* Watched = nullptr;
  bool WasLoading = false;

 protected:
  void Loaded() override {
    // Read before the base Loaded, so it shows whether the loading flag is still set when Loaded
    // is entered.
    WasLoading = IsLoading();
    TComponent::Loaded();
    events.push_back("loaded " + Name());
  }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Watched) {
      Watched = nullptr;
      events.push_back(Name() + " forgets " + component->Name());
    }
  }
};
}  // namespace

TEST(Components, OwnerDestroysWhatItOwnsNewestFirst) {
  events.clear();
  {
    TProbe owner(nullptr, "form");
    new TProbe(&owner, "a");
    new TProbe(&owner, "b");
    EXPECT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.FindComponent("b")->Name(), "b");
  }
  // The owner's own line comes first because TProbe's destructor body runs before the base
  // destructor frees b, then a.
  EXPECT_EQ(events, (std::vector<std::string>{"destroy unmarked form", "destroy b", "destroy a"}));
}

TEST(Components, AReferenceIsDroppedWhenItsComponentGoes) {
  events.clear();
  TProbe form(nullptr, "form");
  auto* watcher = new TProbe(&form, "tray");
  auto* other = new TProbe(nullptr, "other");
  watcher->Watched = other;
  other->FreeNotification(watcher);
  delete other;
  EXPECT_EQ(watcher->Watched, nullptr);
  // The removal is heard after the departing component's own destructor body has logged.
  EXPECT_EQ(events, (std::vector<std::string>{"destroy other", "tray forgets other"}));
}

TEST(Components, OnlyTheWatchersStillAliveHearThatAComponentGoes) {
  events.clear();
  auto* staying = new TProbe(nullptr, "staying");
  {
    TProbe other(nullptr, "other");
    auto* gone = new TProbe(nullptr, "gone");
    gone->Watched = &other;
    staying->Watched = &other;
    other.FreeNotification(gone);
    other.FreeNotification(staying);
    delete gone;  // must unregister, or other's end would call into freed memory
  }
  EXPECT_EQ(staying->Watched, nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"destroy gone", "destroy unmarked other",
                                              "staying forgets other"}));
  // staying has no owner, so the test frees it.
  delete staying;
}

TEST(Components, LoadedRunsOnceLoadingEndsOwnedFirst) {
  events.clear();
  TProbe form(nullptr, "form");
  auto* child = new TProbe(&form, "child");
  form.BeginLoading();
  EXPECT_TRUE(child->IsLoading());
  // A component made during the loading, as a window's layout makes them.
  auto* made = new TProbe(&form, "made");
  EXPECT_TRUE(made->IsLoading());
  form.EndLoading();
  EXPECT_FALSE(form.IsLoading());
  EXPECT_TRUE(child->WasLoading);
  // Loading spreads to owned components, even ones made during it; Loaded then runs on them in
  // creation order and on the owner last.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded child", "loaded made", "loaded form"}));
}

TEST(Components, ADeletedComponentIsMarkedBeforeItsOwnDestructorRuns) {
  events.clear();
  TProbe form(nullptr, "form");
  new TProbe(&form, "owned");
  delete new TProbe(nullptr, "freed");
  form.DestroyComponents();
  // form itself is not in the log, since it is destroyed only when the test ends.
  EXPECT_EQ(events, (std::vector<std::string>{"destroy freed", "destroy owned"}));
}
