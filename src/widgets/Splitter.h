#pragma once

#include "app/Controls.h"

namespace tidewatch {

class TPanel;

// Two panes one above the other, divided by a bar the user drags. The bar
// keeps both panes at their minimum heights; a click on the hot spot in its
// middle moves the bar up as far as it goes, and a second click puts it back.
class TSplitter : public TWinControl {
 public:
  explicit TSplitter(TComponent* owner);

  TPanel* UpperPane() const { return upper_; }
  TPanel* LowerPane() const { return lower_; }

  void SetBarSize(int size);
  int BarSize() const { return barSize_; }
  void SetMinimums(int upper, int lower);
  // The upper pane's height; a new one is held within the minimums.
  // Where the bar stands: where it was put, as far as the pane minimums
  // allow at the present height.
  int Position() const { return Clamp(position_); }
  void SetPosition(int position);
  // What a drag of the bar to `position` and a click on the hot spot do.
  void DragTo(int position);
  void HotSpotClick();
  bool HotSpotCollapsed() const { return restore_ >= 0; }

  // Lays out the panes and the bar for the control's present height.
  void Arrange();

 private:
  int Clamp(int position) const;
  TPanel* upper_;
  TPanel* lower_;
  QWidget* bar_;
  int barSize_ = 7;
  int minUpper_ = 60;
  int minLower_ = 200;
  int position_ = 175;
  int restore_ = -1;
};

}  // namespace tidewatch
