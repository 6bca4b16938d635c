#pragma once

#include <string>
#include <vector>

#include "app/Controls.h"

namespace tidewatch {

class TGroupBar;
class TImageList;
class TGroup;

// An entry of a group: a caption with a small icon and a number, clicked
// like a link.
class TGroupItem : public TComponent {
 public:
  TGroupItem(TGroup* group, const std::string& caption, int imageIndex, int tag);

  TGroup* Group() const { return group_; }
  const std::string& Caption() const { return caption_; }
  int ImageIndex() const { return imageIndex_; }
  int Tag() const { return tag_; }

  void Click();
  TNotifyEvent OnClick;

 private:
  TGroup* group_;
  std::string caption_;
  int imageIndex_;
  int tag_;
};

// A titled group of entries in a group bar.
class TGroup : public TComponent {
 public:
  TGroup(TGroupBar* bar, const std::string& caption, TColor color, int height);

  TGroupBar* Bar() const { return bar_; }
  const std::string& Caption() const { return caption_; }
  TColor Color() const { return color_; }
  int Height() const { return height_; }
  const std::vector<TGroupItem*>& Items() const { return items_; }
  TGroupItem* AddItem(const std::string& caption, int imageIndex, int tag);

 private:
  TGroupBar* bar_;
  std::string caption_;
  TColor color_;
  int height_;
  std::vector<TGroupItem*> items_;
};

// A bar of open groups one under the other; controls can also be placed
// inside a group's area.
class TGroupBar : public TWinControl {
 public:
  explicit TGroupBar(TComponent* owner);

  void SetSmallImages(TImageList* images) { images_ = images; }
  TImageList* SmallImages() const { return images_; }
  TGroup* AddGroup(const std::string& caption, TColor color, int height);
  const std::vector<TGroup*>& Groups() const { return groups_; }
  // Top of a group's content area, in the bar's coordinates.
  int GroupTop(const TGroup* group) const;
  // A group's frame, caption included, in the bar's coordinates.
  TRect GroupRect(const TGroup* group) const;
  // Where an entry is drawn and clicked, in the bar's coordinates.
  TRect ItemRect(const TGroupItem* item) const;

 private:
  TImageList* images_ = nullptr;
  std::vector<TGroup*> groups_;
};

}  // namespace tidewatch
