#pragma once

#include <string>

#include "app/Classes.h"
#include "app/Events.h"

class QMenu;
class QAction;

namespace tidewatch {

class TAction;
class TPopupMenu;

// An entry of a pop-up menu; bound to an action it takes the action's
// caption and runs it.
class TMenuItem : public TComponent {
 public:
  TMenuItem(TPopupMenu* menu, const std::string& caption);
  TMenuItem(TPopupMenu* menu, TAction* action);
  ~TMenuItem() override;

  std::string Caption() const;
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Default() const { return default_; }
  void SetDefault(bool isDefault);

  void Click();
  TNotifyEvent OnClick;

 private:
  void Build(TPopupMenu* menu, const std::string& caption);
  QAction* item_ = nullptr;
  TAction* action_ = nullptr;
  bool default_ = false;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  void AddSeparator();
  // Shows the menu at a point of the screen.
  void Popup(int x, int y);
  QMenu* Menu() const { return menu_; }

 private:
  QMenu* menu_;
};

}  // namespace tidewatch
