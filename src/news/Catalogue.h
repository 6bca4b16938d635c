#pragma once

#include <string>
#include <vector>

namespace tidewatch {

struct TNewsWindow;

// The categories: each one feed file, one list layout and one entry of the
// group bars. The window builds its tabs and groups from this table alone.

enum class TListLayout { News, Price, Forum };

struct TCategory {
  int Tag;
  std::string Tab;
  std::string GroupCaption;
  std::string ItemCaption;
  TListLayout Layout;
  int ImageIndex;  // in the window's small image list
};

// The catalogue in category order.
const std::vector<TCategory>& Categories();
const TCategory* FindCategory(int tag);

// The catalogue as the group bars show it: tabs in the order of their first
// category, each with its groups in the same order, each group with its
// categories in catalogue order.
struct TCategoryGroup {
  std::string Caption;
  std::vector<const TCategory*> Categories;
};
struct TCategoryTab {
  std::string Caption;
  std::vector<TCategoryGroup> Groups;
};
std::vector<TCategoryTab> CategoryTabs();

// The layout of a category; a number outside the catalogue lists as News.
TListLayout ListLayoutOf(int category);

// Group caption + "-" + item caption.
std::string KindLabel(const TCategory& category);
// "db/FILE" + nn + ".XML" under `base`: the working folder, where downloads
// go and picks read, unless a caller names the program folder.
std::string FeedFilePath(int category, const std::string& base);
std::string FeedFilePath(int category);
// "news" / "link" + CCCC + MM + ".txt", relative to the news folder.
std::string DescriptionFileName(int category, int itemNumber);
std::string LinkFileName(int category, int itemNumber);

// A category picked in the group bars: the list is emptied and rebuilt from
// the category's feed under the working folder, then the kind label names it.
// The category panel shows the category's tab whoever picked it.
void PickCategory(TNewsWindow& window, int tag);

}  // namespace tidewatch
