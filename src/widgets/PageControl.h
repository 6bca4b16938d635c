#pragma once

#include <string>
#include <vector>

#include "app/Controls.h"

namespace tidewatch {

class TPageControl;

// One page of a page control; controls are placed on it like on a panel.
class TTabSheet : public TWinControl {
 public:
  TTabSheet(TPageControl* pageControl, const std::string& caption);
  TPageControl* PageControl() const { return pageControl_; }

 private:
  TPageControl* pageControl_;
};

// Pages one behind the other, picked by tabs that may be hidden.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner);

  void SetTabsVisible(bool visible);
  // Tabs of a fixed size on a face of `face`, the current one in bold.
  void SetTabLook(int width, int height, TColor face);
  int PageCount() const;
  TTabSheet* Page(int index) const;
  // The index of a page, or -1.
  int PageIndex(const TTabSheet* page) const;
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // What a screen reader calls a tab, where its caption is not enough.
  void SetTabAccessibleName(int index, const std::string& name);

 private:
  friend class TTabSheet;
  void AddPage(TTabSheet* page, const std::string& caption);
  std::vector<TTabSheet*> pages_;
};

}  // namespace tidewatch
