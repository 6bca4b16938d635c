#pragma once

#include "app/Controls.h"

// One pane of the status bar: a sunken field showing a line of text.
class TStatusPane : public TControl {
 public:
  explicit TStatusPane(TComponent* owner);
  void SetCentered(bool centered);

 protected:
  void CaptionChanged() override;
};
