/*
 * Pins the fixed catalogue of news categories. For each one it checks the tab, group and item
 * captions, the list layout and the image index, then the order of tabs and groups on screen, the
 * layout rule for any number, and the file names built from a number. The fixture tests then drive
 * PickCategory against a program folder laid out as shipped. They check what reaches the recording
 * view and the list file when the feed is present, lives in the working folder, is missing, or
 * fails to parse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "news/Catalogue.h"
#include "news/NewsFixture.h"
#include "platform/xml/XMLDocument.h"

using namespace tidewatch;

TEST(Catalogue, HoldsTheFifteenCategoriesAsTheyShow) {
  using enum TListLayout;
  // Rows are matched by tag, not by their place in this table. Together with the size check, this
  // means no tag beyond these fifteen exists.
  const TCategory expected[] = {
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
  ASSERT_EQ(Categories().size(), std::size(expected));
  for (const TCategory& e : expected) {
    const TCategory* c = FindCategory(e.Tag);
    ASSERT_NE(c, nullptr) << e.Tag;
    // std::tie compares all five fields at once, so a failure prints both tuples next to the tag.
    EXPECT_EQ(std::tie(c->Tab, c->GroupCaption, c->ItemCaption, c->Layout, c->ImageIndex),
              std::tie(e.Tab, e.GroupCaption, e.ItemCaption, e.Layout, e.ImageIndex))
        << e.Tag;
  }
}

TEST(Catalogue, TabsAndGroupsInTheirOrderOnScreen) {
  std::vector<std::string> seen;
  for (const TCategoryTab& tab : CategoryTabs()) {
    for (const TCategoryGroup& group : tab.Groups) {
      std::string line = tab.Caption + "/" + group.Caption + ":";
      for (const TCategory* c : group.Categories) line += " " + std::to_string(c->Tag);
      seen.push_back(line);
    }
  }
  // Screen order differs from tag order: group 12–14 comes before 5–8, and tag 15 joins the forum
  // group after 11.
  const std::vector<std::string> expected = {
      "新闻/汽车要闻: 1 2 3 4",
      "新闻/各地新闻: 12 13 14",
      "买车/报价信息: 5 6 7 8",
      "BBS/车迷论坛: 9 10 11 15",
  };
  EXPECT_EQ(seen, expected);
}

TEST(Catalogue, LayoutRuleHoldsForAnyNumber) {
  using enum TListLayout;
  // Numbers outside the catalogue (-1, 0, 16, 20) also get a layout, and it is News. Only 6 maps
  // to Price, and only 9, 10, 11 and 15 map to Forum.
  const std::pair<int, TListLayout> cases[] = {
      {-1, News}, {0, News},  {1, News},   {5, News},   {6, Price},
      {7, News},  {8, News},  {9, Forum},  {10, Forum}, {11, Forum},
      {12, News}, {14, News}, {15, Forum}, {16, News},  {20, News},
  };
  for (auto [number, layout] : cases) EXPECT_EQ(ListLayoutOf(number), layout) << number;
}

TEST(Catalogue, NamesDerivedFromACategoryNumber) {
  // The number is padded to two digits and appended to the folder given, which already ends in a
  // slash.
  EXPECT_EQ(FeedFilePath(6, "/p/"), "/p/db/FILE06.XML");
  EXPECT_EQ(FeedFilePath(15, "/p/"), "/p/db/FILE15.XML");
  // The category is padded to four digits and the item to two. Item 100 of category 3 widens to
  // seven digits rather than being cut.
  EXPECT_EQ(DescriptionFileName(6, 3), "news000603.txt");
  EXPECT_EQ(LinkFileName(6, 3), "link000603.txt");
  EXPECT_EQ(DescriptionFileName(3, 100), "news0003100.txt");
  EXPECT_EQ(KindLabel(*FindCategory(1)), "汽车要闻-热门新闻");
  EXPECT_EQ(KindLabel(*FindCategory(13)), "各地新闻-浙江汽车新闻");
  // Tags run from 1 to 15, and a number outside that range finds nothing rather than the nearest
  // category.
  EXPECT_EQ(FindCategory(0), nullptr);
  EXPECT_EQ(FindCategory(16), nullptr);
}

TEST_F(NewsTest, PickingEachShippedCategoryBuildsItsLayout) {
  for (const TCategory& category : Categories()) {
    PickCategory(window, category.Tag);
    EXPECT_EQ(window.CurrentTag, category.Tag);
    EXPECT_EQ(view.KindLabel, KindLabel(category));
    // The list file's first line is its header row, and its first column names tell which layout
    // was built.
    std::string header = Lines("tempNewsList.csv").at(0);
    std::string expected = category.Layout == TListLayout::Price   ? ";车型;"
                           : category.Layout == TListLayout::Forum ? ";作者;"
                                                                   : ";标题;";
    EXPECT_EQ(header.substr(0, expected.size()), expected) << category.Tag;
    EXPECT_GT(Lines("tempNewsList.csv").size(), 1u) << category.Tag;
  }
  // No message box appears, so every shipped feed in the fixture folder is present and parses.
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(NewsTest, APickReadsTheWorkingFolderWhileTheProgramFolderKeepsTheItemFiles) {
  TTempFolder working;
  std::filesystem::create_directory(working / "db");
  // The feed is moved into the new current directory and removed from the program folder, so the
  // pick can only succeed by reading it from the working folder.
  std::filesystem::current_path(working.Path());
  WriteBytes(working / "db/FILE13.XML", ReadBytes(folder / "db/FILE13.XML"));
  std::filesystem::remove(folder / "db/FILE13.XML");
  PickCategory(window, 13);
  EXPECT_TRUE(boxes.Calls.empty());
  // Item files and the list file are still written under the program folder, not the working
  // folder.
  EXPECT_TRUE(std::filesystem::exists(folder / "news/news001301.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "tempNewsList.csv"));
  // Puts the current directory back so later steps and tests resolve paths against the program
  // folder.
  std::filesystem::current_path(folder.Path());
}

TEST_F(NewsTest, AMissingFeedStillNamesThePickedCategory) {
  std::filesystem::remove(folder / "db/FILE07.XML");
  PickCategory(window, 7);
  // The one box is the missing-feed prompt. The label and the shown category still switch, and the
  // list is cleared once and never loaded.
  EXPECT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(view.KindLabel, "报价信息-购车指南");
  EXPECT_EQ(view.CategoryShown, 7);
  EXPECT_EQ(view.ListClears, 1);
  EXPECT_TRUE(view.ListFile.empty());
}

TEST_F(NewsTest, ABrokenFeedLeavesTheListEmptyAndTheKindLabelAsItWas) {
  view.KindLabel = "汽车要闻-热门新闻";
  WriteBytes(folder / "db/FILE02.XML", "<rss>");
  // The pick throws after CurrentTag has changed but before the kind label is set. The list is
  // cleared once and left unloaded.
  EXPECT_THROW(PickCategory(window, 2), EXMLDocError);
  EXPECT_EQ(window.CurrentTag, 2);
  EXPECT_EQ(view.KindLabel, "汽车要闻-热门新闻");
  EXPECT_EQ(view.ListClears, 1);
  EXPECT_TRUE(view.ListFile.empty());
}
