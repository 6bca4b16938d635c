#pragma once

#include <string>
#include <vector>

#include "app/Classes.h"
#include "app/Events.h"

namespace tidewatch {

class TForm;

// A command of a window: a caption, a shortcut that works wherever the focus
// is in the window, and a handler. Controls and menu items bound to it take
// its caption and run it.
class TAction : public TComponent {
 public:
  // `form` is the window whose keys trigger the shortcut.
  TAction(TForm* form, const std::string& caption, const std::string& shortCut = {});

  const std::string& Caption() const { return caption_; }
  const std::string& ShortCut() const { return shortCut_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Runs OnExecute under the error box; a disabled action does nothing.
  void Execute();
  TNotifyEvent OnExecute;

 private:
  std::string caption_;
  std::string shortCut_;
  bool enabled_ = true;
};

}  // namespace tidewatch
