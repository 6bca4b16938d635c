#include <gtest/gtest.h>

#include "app/Timers.h"
#include "news/Headlines.h"
#include "news/NewsFixture.h"
#include "platform/codepage/CodePage.h"
#include "widgets/Image.h"

TEST(Headlines, TitlesAreCutAfterSixtyGbkBytes) {
  const std::string thirty(30, 'a');
  const std::string han30 = [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "车";
    return s;
  }();
  struct Case {
    std::string title, cut;
  };
  const Case cases[] = {
      {"短标题", "短标题"},
      {han30, han30},                                // exactly 60 bytes
      {han30 + "新", han30},                         // 62 bytes
      {"a" + han30, "a" + han30.substr(0, 29 * 3)},  // the 30th character would be split
      {thirty + thirty + "xyz", thirty + thirty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutTitle(c.title), c.cut);
    EXPECT_LE(ToAnsi(CutTitle(c.title)).size(), 60u);
  }
}

TEST_F(NewsTest, HeadlinesTakeTheFirstThirtyItemsOfFeedOne) {
  std::string items;
  for (int i = 1; i <= 40; ++i) items += Item("标题" + std::to_string(i), "d");
  WriteFeed("db/FILE01.XML", items);
  LoadHeadlines(window);
  EXPECT_EQ(window.Headlines[1].Title, "标题1");
  EXPECT_EQ(window.Headlines[30].Title, "标题30");
  EXPECT_EQ(window.Headlines[30].Description, "<p>标题30</p>");
  EXPECT_EQ(window.Headlines[30].Link, "http://portal/标题30");
  EXPECT_TRUE(window.Headlines[0].Title.empty());
  EXPECT_TRUE(window.TimerBigTitle->Enabled());
  EXPECT_TRUE(window.imageBigTitleRD->Visible());

  WriteFeed("db/FILE01.XML", Item("新", "d"));
  LoadHeadlines(window);
  EXPECT_EQ(window.Headlines[1].Title, "新");
  EXPECT_EQ(window.Headlines[2].Title, "标题2");  // a shorter feed leaves the rest
}

TEST_F(NewsTest, ABrokenFeedOneChangesNothing) {
  window.Headlines[1].Title = "old";
  WriteFeed("db/FILE01.XML", Item("a", "d") + "<item><title><b/></title></item>");
  EXPECT_ANY_THROW(LoadHeadlines(window));
  WriteBytes(folder / "db/FILE01.XML", "not xml");
  EXPECT_ANY_THROW(LoadHeadlines(window));
  EXPECT_EQ(window.Headlines[1].Title, "old");
  EXPECT_FALSE(window.TimerBigTitle->Enabled());
  EXPECT_FALSE(window.imageBigTitleRD->Visible());
}
