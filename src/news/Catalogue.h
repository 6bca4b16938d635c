#pragma once

#include <string>
#include <vector>

struct TNewsWindow;

// The fifteen categories, each one feed file, one list layout and one entry
// of the group bars; and the names derived from a category number.

enum class TListLayout { News, Price, Forum };

struct TCategory {
  int Tag;
  std::string Tab;
  std::string GroupCaption;
  std::string ItemCaption;
  int ImageIndex;  // in the window's small image list
};

constexpr int kCategoryCount = 15;

// The catalogue in category order.
const std::vector<TCategory>& Categories();
const TCategory* FindCategory(int tag);

// 6 is Price; 9, 10, 11 and 15 are Forum; every other number is News.
TListLayout ListLayoutOf(int category);

// Group caption + "-" + item caption.
std::string KindLabel(const TCategory& category);
// "FILE" + nn + ".XML", relative to the db folder.
std::string FeedFileName(int category);
// The feed file under the working folder, where downloads go and picks read.
std::string FeedFilePath(int category);
// "news" / "link" + CCCC + MM + ".txt", relative to the news folder.
std::string DescriptionFileName(int category, int itemNumber);
std::string LinkFileName(int category, int itemNumber);

// A category picked in the group bars: the list is emptied and rebuilt from
// the category's feed under the working folder, then the kind label names it.
void PickCategory(TNewsWindow& window, int tag, const std::string& kindLabel);
