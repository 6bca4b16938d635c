#include "news/Catalogue.h"

#include "news/ListBuilder.h"
#include "news/NewsWindow.h"
#include "shell/common.h"
#include "widgets/AdvListView.h"
#include "widgets/Label.h"

const std::vector<TCategory>& Categories() {
  static const std::vector<TCategory> catalogue = {
      {1, "新闻", "汽车要闻", "热门新闻", 5},       {2, "新闻", "汽车要闻", "新车上市", 8},
      {3, "新闻", "汽车要闻", "品牌故事", 3},       {4, "新闻", "汽车要闻", "试车报告", 7},
      {5, "买车", "报价信息", "各地车市", 0},       {6, "买车", "报价信息", "最新报价", 10},
      {7, "买车", "报价信息", "购车指南", 1},       {8, "买车", "报价信息", "学车用车", 9},
      {9, "BBS", "车迷论坛", "精华速递", 2},        {10, "BBS", "车迷论坛", "人气帖子", 6},
      {11, "BBS", "车迷论坛", "热门帖子", 4},       {12, "新闻", "各地新闻", "上海汽车新闻", 11},
      {13, "新闻", "各地新闻", "浙江汽车新闻", 13}, {14, "新闻", "各地新闻", "江苏汽车新闻", 14},
      {15, "BBS", "车迷论坛", "最新回帖", 16},
  };
  return catalogue;
}

const TCategory* FindCategory(int tag) {
  for (const TCategory& c : Categories()) {
    if (c.Tag == tag) return &c;
  }
  return nullptr;
}

TListLayout ListLayoutOf(int category) {
  switch (category) {
    case 6:
      return TListLayout::Price;
    case 9:
    case 10:
    case 11:
    case 15:
      return TListLayout::Forum;
    default:
      return TListLayout::News;
  }
}

std::string KindLabel(const TCategory& category) {
  return category.GroupCaption + "-" + category.ItemCaption;
}

std::string FeedFileName(int category) {
  return "FILE" + ZeroPad(category, 2) + ".XML";
}

std::string FeedFilePath(int category) {
  return WorkingFolder() + "db/" + FeedFileName(category);
}

std::string DescriptionFileName(int category, int itemNumber) {
  return "news" + ZeroPad(category, 4) + ZeroPad(itemNumber, 2) + ".txt";
}

std::string LinkFileName(int category, int itemNumber) {
  return "link" + ZeroPad(category, 4) + ZeroPad(itemNumber, 2) + ".txt";
}

void PickCategory(TNewsWindow& window, int tag, const std::string& kindLabel) {
  window.listviewNews->Clear();
  window.CurrentTag = tag;
  ShowCategoryList(window, window.CurrentTag, FeedFilePath(tag));
  window.lblKind->SetCaption(kindLabel);
}
