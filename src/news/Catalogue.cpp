/*
 * Holds the fixed category table and derives from it tag lookups, the tab and group tree for the
 * group bars, file names and the pick of a category. FindCategory scans the table by tag.
 * CategoryTabs builds pointers into the static table, so they stay valid for the program's life.
 * PickCategory clears the view, records the tag on the window, rebuilds the list from that
 * category's feed file and then sets the kind label.
 */
#include "news/Catalogue.h"

#include <algorithm>

#include "common/common.h"
#include "news/ListBuilder.h"
#include "news/NewsView.h"
#include "news/NewsWindow.h"

namespace tidewatch {

const std::vector<TCategory>& Categories() {
  using enum TListLayout;
  // Tags run from 1 to 15 and each appears once. The last column is an image index, not an order.
  static const std::vector<TCategory> catalogue = {
      {1, "新闻", "汽车要闻", "热门新闻", News, 5},
      {2, "新闻", "汽车要闻", "新车上市", News, 8},
      {3, "新闻", "汽车要闻", "品牌故事", News, 3},
      {4, "新闻", "汽车要闻", "试车报告", News, 7},
      {5, "买车", "报价信息", "各地车市", News, 0},
      {6, "买车", "报价信息", "最新报价", Price, 10},
      {7, "买车", "报价信息", "购车指南", News, 1},
      {8, "买车", "报价信息", "学车用车", News, 9},
      {9, "BBS", "车迷论坛", "精华速递", Forum, 2},
      {10, "BBS", "车迷论坛", "人气帖子", Forum, 6},
      {11, "BBS", "车迷论坛", "热门帖子", Forum, 4},
      {12, "新闻", "各地新闻", "上海汽车新闻", News, 11},
      {13, "新闻", "各地新闻", "浙江汽车新闻", News, 13},
      {14, "新闻", "各地新闻", "江苏汽车新闻", News, 14},
      {15, "BBS", "车迷论坛", "最新回帖", Forum, 16},
  };
  return catalogue;
}

const TCategory* FindCategory(int tag) {
  for (const TCategory& c : Categories()) {
    if (c.Tag == tag) return &c;
  }
  return nullptr;
}

std::vector<TCategoryTab> CategoryTabs() {
  std::vector<TCategoryTab> tabs;
  for (const TCategory& category : Categories()) {
    auto tab = std::find_if(tabs.begin(), tabs.end(),
                            [&](const TCategoryTab& t) { return t.Caption == category.Tab; });
    // Tabs and groups appear in the order they are first met. Tag 12 returns to the first tab and
    // opens a new group after the one tags 1 to 4 made. Tag 15 joins the group tag 9 started, so
    // it lists after tags 10 and 11.
    if (tab == tabs.end()) tab = tabs.insert(tabs.end(), TCategoryTab{category.Tab, {}});
    auto group = std::find_if(tab->Groups.begin(), tab->Groups.end(), [&](const TCategoryGroup& g) {
      return g.Caption == category.GroupCaption;
    });
    if (group == tab->Groups.end()) {
      group = tab->Groups.insert(tab->Groups.end(), TCategoryGroup{category.GroupCaption, {}});
    }
    // The table is static and never changed, so these pointers do not dangle.
    group->Categories.push_back(&category);
  }
  return tabs;
}

TListLayout ListLayoutOf(int category) {
  const TCategory* found = FindCategory(category);
  // An unknown tag, such as 0 or 99, lists as News.
  return found != nullptr ? found->Layout : TListLayout::News;
}

std::string KindLabel(const TCategory& category) {
  return category.GroupCaption + "-" + category.ItemCaption;
}

std::string FeedFilePath(int category, const std::string& base) {
  // Category 6 gives base + "db/FILE06.XML".
  return base + "db/FILE" + ZeroPad(category, 2) + ".XML";
}

std::string FeedFilePath(int category) {
  return FeedFilePath(category, WorkingFolder());
}

std::string DescriptionFileName(int category, int itemNumber) {
  // Category 6, item 3 gives "news000603.txt".
  return "news" + ZeroPad(category, 4) + ZeroPad(itemNumber, 2) + ".txt";
}

std::string LinkFileName(int category, int itemNumber) {
  return "link" + ZeroPad(category, 4) + ZeroPad(itemNumber, 2) + ".txt";
}

void PickCategory(TNewsWindow& window, int tag) {
  window.View->ClearList();
  // The tag is stored before the list is built, because ShowCategoryList is handed
  // window.CurrentTag.
  window.CurrentTag = tag;
  window.View->ShowCategory(tag);
  ShowCategoryList(window, window.CurrentTag, FeedFilePath(tag));
  // A tag missing from the catalogue still has its list built from its feed path, but the kind
  // label is left as it was.
  if (const TCategory* category = FindCategory(tag)) {
    window.View->SetKindLabel(KindLabel(*category));
  }
}

}  // namespace tidewatch
