#include <gtest/gtest.h>

#include <filesystem>

#include "news/Catalogue.h"
#include "news/NewsFixture.h"
#include "platform/xml/XMLDocument.h"
#include "widgets/AdvListView.h"
#include "widgets/Label.h"

TEST(Catalogue, LayoutRuleHoldsForAnyNumber) {
  for (int n = -1; n <= 20; ++n) {
    TListLayout expected = n == 6                                      ? TListLayout::Price
                           : (n == 9 || n == 10 || n == 11 || n == 15) ? TListLayout::Forum
                                                                       : TListLayout::News;
    EXPECT_EQ(ListLayoutOf(n), expected) << n;
  }
}

TEST(Catalogue, NamesDerivedFromACategoryNumber) {
  EXPECT_EQ(FeedFileName(6), "FILE06.XML");
  EXPECT_EQ(FeedFileName(15), "FILE15.XML");
  EXPECT_EQ(DescriptionFileName(6, 3), "news000603.txt");
  EXPECT_EQ(LinkFileName(6, 3), "link000603.txt");
  EXPECT_EQ(DescriptionFileName(3, 100), "news0003100.txt");
  EXPECT_EQ(KindLabel(*FindCategory(1)), "汽车要闻-热门新闻");
  EXPECT_EQ(KindLabel(*FindCategory(13)), "各地新闻-浙江汽车新闻");
  EXPECT_EQ(FindCategory(0), nullptr);
  EXPECT_EQ(FindCategory(16), nullptr);
}

TEST_F(NewsTest, PickingEachShippedCategoryBuildsItsLayout) {
  for (const TCategory& category : Categories()) {
    PickCategory(window, category.Tag, KindLabel(category));
    EXPECT_EQ(window.CurrentTag, category.Tag);
    EXPECT_EQ(window.lblKind->Caption(), KindLabel(category));
    std::string second = window.listviewNews->ColumnCaption(1);
    std::string expected = ListLayoutOf(category.Tag) == TListLayout::Price   ? "车型"
                           : ListLayoutOf(category.Tag) == TListLayout::Forum ? "作者"
                                                                              : "标题";
    EXPECT_EQ(second, expected) << category.Tag;
    EXPECT_GT(window.listviewNews->RowCount(), 0) << category.Tag;
  }
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(NewsTest, APickReadsTheWorkingFolderWhileTheProgramFolderKeepsTheItemFiles) {
  TTempFolder working;
  std::filesystem::create_directory(working / "db");
  std::filesystem::current_path(working.Path());
  WriteBytes(working / "db/FILE13.XML", ReadBytes(folder / "db/FILE13.XML"));
  std::filesystem::remove(folder / "db/FILE13.XML");
  PickCategory(window, 13, "各地新闻-浙江汽车新闻");
  EXPECT_TRUE(boxes.Calls.empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "news/news001301.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "tempNewsList.csv"));
  std::filesystem::current_path(folder.Path());
}

TEST_F(NewsTest, AMissingFeedStillNamesThePickedCategory) {
  std::filesystem::remove(folder / "db/FILE07.XML");
  PickCategory(window, 7, "报价信息-购车指南");
  EXPECT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(window.lblKind->Caption(), "报价信息-购车指南");
  EXPECT_EQ(window.listviewNews->ColumnCount(), 0);
}

TEST_F(NewsTest, ABrokenFeedLeavesTheListEmptyAndTheKindLabelAsItWas) {
  window.lblKind->SetCaption("汽车要闻-热门新闻");
  WriteBytes(folder / "db/FILE02.XML", "<rss>");
  EXPECT_THROW(PickCategory(window, 2, "汽车要闻-新车上市"), EXMLDocError);
  EXPECT_EQ(window.CurrentTag, 2);
  EXPECT_EQ(window.lblKind->Caption(), "汽车要闻-热门新闻");
  EXPECT_EQ(window.listviewNews->ColumnCount(), 0);
  EXPECT_EQ(window.listviewNews->RowCount(), 0);
}
