#pragma once

#include <string>

#include "app/Controls.h"

namespace tidewatch {

// A line of text, optionally with a shadow and a transparent background.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);

  void SetTransparent(bool transparent);
  // A shadow of `color` one pixel right and below the text; clNone for none.
  void SetShadowColor(TColor color);
  TColor ShadowColor() const { return shadowColor_; }
  // A caption wider than the label ends in "…" and shows whole as the hint.
  void SetEllipsis(bool ellipsis);
  bool CaptionCut() const;
  // What the label offers as its hint now.
  std::string ShownHint() const;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void CaptionChanged() override;

 private:
  TColor shadowColor_ = clNone;
  bool ellipsis_ = false;
};

}  // namespace tidewatch
