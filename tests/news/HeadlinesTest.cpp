/*
 * Covers the headline ticker fed from category 1's feed. Titles are cut to 60 GBK bytes, and the
 * first thirty items fill slots 1 to 30 while slot 0 is left for a default. Each tick shows the
 * slot returned by the window's pick function, and clicks on the headline and its icon write the
 * item page or open a click-through address. A feed that fails to parse leaves the slots and the
 * ticker as they were. With nothing loaded, both clicks open the home site.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "news/Headlines.h"
#include "news/NewsFixture.h"
#include "platform/codepage/CodePage.h"

using namespace tidewatch;

TEST(Headlines, TitlesAreCutAfterSixtyGbkBytes) {
  const std::string thirty(30, 'a');
  // Each of these characters takes two bytes in GBK and three in UTF-8, so thirty of them make
  // exactly 60 GBK bytes.
  const std::string han30 = [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "车";
    return s;
  }();
  struct Case {
    std::string title, cut;
  };
  // With a leading 'a' the title is 61 GBK bytes. The cut drops the whole 30th character rather
  // than half of it, leaving 1 + 29 × 2 = 59 bytes. Here substr counts UTF-8 bytes, hence 29 * 3.
  const Case cases[] = {
      {"短标题", "短标题"},
      {han30, han30},                                // exactly 60 bytes
      {han30 + "新", han30},                         // 62 bytes
      {"a" + han30, "a" + han30.substr(0, 29 * 3)},  // the 30th character would be split
      {thirty + thirty + "xyz", thirty + thirty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutTitle(c.title), c.cut);
    // The limit is checked on the GBK form, since it counts GBK bytes, not the UTF-8 bytes of the
    // result.
    EXPECT_LE(ToAnsi(CutTitle(c.title)).size(), 60u);
  }
}

TEST_F(NewsTest, HeadlinesTakeTheFirstThirtyItemsOfFeedOne) {
  std::string items;
  for (int i = 1; i <= 40; ++i) items += Item("标题" + std::to_string(i), "d");
  WriteFeed("db/FILE01.XML", items);
  LoadHeadlines(window);
  // Feed item n lands in slot n, and items 31 to 40 are dropped.
  EXPECT_EQ(window.Headlines[1].Title, "标题1");
  EXPECT_EQ(window.Headlines[30].Title, "标题30");
  EXPECT_EQ(window.Headlines[30].Description, "<p>标题30</p>");
  EXPECT_EQ(window.Headlines[30].Link, "http://portal/标题30");
  // Slot 0 never receives a feed item.
  EXPECT_TRUE(window.Headlines[0].Title.empty());
  EXPECT_TRUE(view.Ticking);

  WriteFeed("db/FILE01.XML", Item("新", "d"));
  LoadHeadlines(window);
  EXPECT_EQ(window.Headlines[1].Title, "新");
  // A reload overwrites only as many slots as the new feed has items, so slot 2 keeps the earlier
  // title.
  EXPECT_EQ(window.Headlines[2].Title, "标题2");  // a shorter feed leaves the rest
}

TEST_F(NewsTest, ABrokenFeedOneChangesNothing) {
  window.Headlines[1].Title = "old";
  // The first load fails on an element inside a title, the second on bytes that are not XML. After
  // both, slot 1 keeps its old title and the ticker was never started.
  WriteFeed("db/FILE01.XML", Item("a", "d") + "<item><title><b/></title></item>");
  EXPECT_ANY_THROW(LoadHeadlines(window));
  WriteBytes(folder / "db/FILE01.XML", "not xml");
  EXPECT_ANY_THROW(LoadHeadlines(window));
  EXPECT_EQ(window.Headlines[1].Title, "old");
  EXPECT_FALSE(view.Ticking);
}

namespace {
std::string Items(int count) {
  std::string items;
  for (int i = 1; i <= count; ++i) items += NewsTest::Item("标题" + std::to_string(i), "d");
  return items;
}
}  // namespace

TEST_F(NewsTest, TicksShowTheTitleOfTheSlotPicked) {
  WriteFeed("db/FILE01.XML", Items(10));
  LoadHeadlines(window);
  std::vector<int> picks = {3, 11, 29, 1};
  size_t next = 0;
  // Replaces the random pick with a scripted sequence, one value per tick.
  window.PickHeadline = [&] { return picks[next++]; };
  std::vector<std::string> shown;
  for (size_t i = 0; i < picks.size(); ++i) {
    TickHeadline(window);
    shown.push_back(view.Headline);
  }
  // Slots 11 and 29 lie past the ten items loaded, so they show empty titles. The last pick
  // remains the current index.
  EXPECT_EQ(shown, (std::vector<std::string>{"标题3", "", "", "标题1"}));
  EXPECT_EQ(window.HeadlineIndex, 1);
}

TEST(Headlines, PicksStayWithinOneToTwentyNine) {
  // 2000 draws make it very likely that both ends appear. The test expects 1 and 29 as the
  // extremes, never 0 or 30.
  int lowest = 100, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    int pick = PickHeadline();
    lowest = std::min(lowest, pick);
    highest = std::max(highest, pick);
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 29);
}

TEST_F(NewsTest, ClicksBeforeTheFirstTickLeadToTheDefaultHeadline) {
  WriteFeed("db/FILE01.XML", Items(40));
  LoadHeadlines(window);
  // Index 0 is the state before any tick, and its slot holds the default link set here.
  window.HeadlineIndex = 0;
  window.Headlines[0].Link = "http://www.rodavia.example";
  ClickHeadline(window);
  std::vector<std::string> page = Lines("tempContent.html");
  // Slot 0 has no description, so the body line is empty while the link line still carries the
  // click-through prefix.
  EXPECT_EQ(page[1], "");
  EXPECT_NE(page[2].find("redirect.asp?url=http://www.rodavia.example target=_blank"),
            std::string::npos);
  ClickHeadlineIcon(window);
  EXPECT_EQ(shell.Opened,
            std::vector<std::string>{"http://www.rodavia.example/log/redirect.asp?url="
                                     "http://www.rodavia.example"});
}

TEST_F(NewsTest, ClicksAfterATickShowTheHeadlinesItem) {
  WriteFeed("db/FILE01.XML", Items(40));
  LoadHeadlines(window);
  window.PickHeadline = [] { return 29; };
  TickHeadline(window);
  ClickHeadline(window);
  EXPECT_EQ(Lines("tempContent.html")[1], "<p>标题29</p>");
  ClickHeadlineIcon(window);
  EXPECT_EQ(shell.Opened.back(),
            "http://www.rodavia.example/log/redirect.asp?url=http://portal/标题29");
}

TEST_F(NewsTest, WithoutHeadlinesBothClicksOpenThePortal) {
  ClickHeadline(window);
  ClickHeadlineIcon(window);
  EXPECT_EQ(view.HomeSiteOpens, 2);
  // Without headlines neither click writes an item page.
  EXPECT_FALSE(std::filesystem::exists(folder / "tempContent.html"));
}
