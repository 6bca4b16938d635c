/*
 * Drives ShowCategoryList from a feed file to what it leaves behind. That is one description file
 * and one link file per item under news, a GBK list file whose header and padding depend on the
 * layout, read icons for the first thirty rows, and view calls that enable, load and select the
 * list and show the first item. A missing feed prompts for a download, and a feed that fails to
 * parse writes nothing. A bad element or an unwritable folder stops the build partway, keeping the
 * files already written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "news/ItemPage.h"
#include "news/ListBuilder.h"
#include "news/NewsFixture.h"
#include "platform/win/MessageBox.h"
#include "platform/xml/XMLDocument.h"

using namespace tidewatch;

namespace {
// Counts the entries of the news subfolder. The folder string is expected to end in a separator.
size_t NewsFileCount(const std::string& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder + "news"),
                                           std::filesystem::directory_iterator()));
}
}  // namespace

TEST_F(NewsTest, ANewsFeedBecomesItemFilesAListFileAndRows) {
  WriteFeed("db/FILE01.XML", Item("新车上市", "2026-12-11 09:30") + Item("试驾报告", "昨天") +
                                 Item("降价", "2026-12-10"));
  // The test expects the lower-case path to open the FILE01.XML the fixture wrote.
  ShowCategoryList(window, 1, folder / "db/file01.xml");

  // News rows end with 35 spaces after the last separator, and the header row has none.
  const std::string filler(35, ' ');
  EXPECT_EQ(Lines("tempNewsList.csv"),
            (std::vector<std::string>{";标题;日期;", ";新车上市;2026-12-11 09:30;" + filler,
                                      ";试驾报告;昨天;" + filler, ";降价;2026-12-10;" + filler}));
  EXPECT_EQ(Lines("news/news000102.txt"), std::vector<std::string>{"<p>试驾报告</p>"});
  EXPECT_EQ(Lines("news/link000103.txt"), std::vector<std::string>{"http://portal/降价"});
  // Three items give three description files and three link files.
  EXPECT_EQ(NewsFileCount(folder.Path()), 6u);

  EXPECT_TRUE(view.ListEnabled);
  EXPECT_EQ(view.ListFile, folder / "tempNewsList.csv");
  // The first row is selected and its item shown, but not marked read, as the last check confirms.
  EXPECT_EQ(view.Selected, 0);
  EXPECT_EQ(view.Pages, std::vector<std::string>{folder / "tempContent.html"});
  EXPECT_EQ(Lines("tempContent.html")[1], "<p>新车上市</p>");
  EXPECT_FALSE(window.ReadMarks.IsRead(1, 0));  // shown, not read
}

TEST_F(NewsTest, EachLayoutHasItsHeaderRowAndFiller) {
  struct Case {
    int category;
    std::string extra;
    std::vector<std::string> lines;
  };
  // Price rows end in one space, Forum rows (tags 9 and 15) in 23 and News rows in 35. Forums put
  // the author and date before the title.
  const Case cases[] = {
      {6,
       "<jxsprice>9.98万</jxsprice><jxs>华东车行</jxs><jxsarea>上海</jxsarea>",
       {";车型;价格;经销商;地区;日期;", ";凯越;9.98万;华东车行;上海;12-11; "}},
      {9,
       "<author>老王</author>",
       {";作者;日期;标题;", ";老王;12-11;凯越;" + std::string(23, ' ')}},
      {15,
       "<author>老王</author>",
       {";作者;日期;标题;", ";老王;12-11;凯越;" + std::string(23, ' ')}},
      {12, "", {";标题;日期;", ";凯越;12-11;" + std::string(35, ' ')}},
  };
  for (const Case& c : cases) {
    WriteFeed("db/feed.xml", Item("凯越", "12-11", c.extra));
    window.CurrentTag = c.category;
    ShowCategoryList(window, c.category, folder / "db/feed.xml");
    EXPECT_EQ(Lines("tempNewsList.csv"), c.lines) << c.category;
  }
}

TEST_F(NewsTest, OnlyTheFirstThirtyRowsGetAReadIcon) {
  std::string items;
  for (int i = 1; i <= 40; ++i) items += Item("t" + std::to_string(i), "d");
  WriteFeed("db/FILE01.XML", items);
  window.ReadMarks.MarkRead(1, 3);
  window.ReadMarks.MarkRead(1, 35);
  ShowCategoryList(window, 1, folder / "db/FILE01.XML");
  // Icons are given for rows 0 to 29 only, so the mark on row 35 has no icon and row 3 is the only
  // one set.
  std::vector<bool> icons(30, false);
  icons[3] = true;
  EXPECT_EQ(view.ReadIcons, icons);
}

TEST_F(NewsTest, ItemTextsAreTakenAsTheyStand) {
  // Missing elements become empty fields. A ';' inside a title and spaces around a date are
  // written unescaped and untrimmed.
  WriteFeed("db/FILE01.XML",
            "<item><link>l1</link><description>d1</description><pubDate>p1</pubDate></item>"
            "<item><title>t2</title><link>l2</link></item>"
            "<item><title>左;右</title><pubDate> 12-11 </pubDate></item>");
  ShowCategoryList(window, 1, folder / "db/FILE01.XML");
  std::vector<std::string> lines = Lines("tempNewsList.csv");
  EXPECT_EQ(lines[1], ";;p1;" + std::string(35, ' '));
  EXPECT_EQ(lines[2], ";t2;;" + std::string(35, ' '));
  EXPECT_EQ(lines[3], ";左;右; 12-11 ;" + std::string(35, ' '));
  // The second item has no description, so its file holds a single empty line.
  EXPECT_EQ(Lines("news/news000102.txt"), std::vector<std::string>{""});
  EXPECT_EQ(Lines("news/link000101.txt"), std::vector<std::string>{"l1"});
}

TEST_F(NewsTest, CommentsAndInstructionsBetweenItemsAreNoItems) {
  // Comments and processing instructions between items are skipped, leaving two rows and four item
  // files.
  WriteFeed("db/FILE01.XML",
            Item("a", "d1") + "<!-- next --><?stamp 1?>" + Item("b", "d2") + "<!-- end -->");
  ShowCategoryList(window, 1, folder / "db/FILE01.XML");
  const std::string filler(35, ' ');
  EXPECT_EQ(Lines("tempNewsList.csv"),
            (std::vector<std::string>{";标题;日期;", ";a;d1;" + filler, ";b;d2;" + filler}));
  EXPECT_EQ(NewsFileCount(folder.Path()), 4u);
}

TEST_F(NewsTest, ItemNumbersPastNinetyNineTakeThreeDigits) {
  std::string items;
  // From item 100 the item part widens to three digits, giving seven digits after "news".
  for (int i = 1; i <= 100; ++i) items += Item("t" + std::to_string(i), "d");
  WriteFeed("db/FILE03.XML", items);
  window.CurrentTag = 3;
  ShowCategoryList(window, 3, folder / "db/FILE03.XML");
  EXPECT_EQ(Lines("news/news0003100.txt"), std::vector<std::string>{"<p>t100</p>"});
  EXPECT_EQ(Lines("news/link0003100.txt"), std::vector<std::string>{"http://portal/t100"});
}

// A rebuild overwrites rather than appends, so both files come out byte-identical.
TEST_F(NewsTest, BuildingTheSameCategoryTwiceGivesTheSameFiles) {
  window.CurrentTag = 6;
  ShowCategoryList(window, 6, folder / "db/FILE06.XML");
  std::string list = ReadBytes(folder / "tempNewsList.csv");
  std::string item = ReadBytes(folder / "news/news000603.txt");
  ShowCategoryList(window, 6, folder / "db/FILE06.XML");
  EXPECT_EQ(ReadBytes(folder / "tempNewsList.csv"), list);
  EXPECT_EQ(ReadBytes(folder / "news/news000603.txt"), item);
}

TEST_F(NewsTest, AMissingFeedOffersTheDownload) {
  // Both answers show the same status text and yes/no prompt. Only IDYES runs the update, so
  // Updates ends at 1.
  for (int answer : {IDNO, IDYES}) {
    boxes.Answer = answer;
    boxes.Calls.clear();
    ShowCategoryList(window, 4, folder / "db/FILE04.XML.gone");
    EXPECT_EQ(view.StatusTexts.back(), "数据文件没有找到！");
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, "数据文件没有找到，是否现在就进行数据文件的下载更新？");
    EXPECT_EQ(boxes.Calls[0].Caption, "Rodavia-Tidewatch");
    EXPECT_EQ(boxes.Calls[0].Flags, unsigned(MB_YESNO | MB_ICONQUESTION));
  }
  EXPECT_EQ(view.Updates, 1);
  // Declined, the emptied list leaves the welcome page in the item pane.
  EXPECT_EQ(view.Pages, std::vector<std::string>{WelcomePagePath()});
  // No list file is written when the feed is missing.
  EXPECT_FALSE(std::filesystem::exists(folder / "tempNewsList.csv"));
}

TEST_F(NewsTest, AFeedThatDoesNotParseWritesNothing) {
  std::string uses;
  // 2000 uses of a 50000-character entity would expand to 100,000,000 characters. The test expects
  // the XML error instead of a build.
  for (int i = 0; i < 2000; ++i) uses += "&e;";
  for (const std::string& feed : {std::string("<rss><channel><item></channel>"),
                                  "<!DOCTYPE rss [<!ENTITY e \"" + std::string(50000, 'x') +
                                      "\">]><rss><channel><item><description>" + uses +
                                      "</description></item></channel></rss>"}) {
    WriteBytes(folder / "db/FILE01.XML", feed);
    EXPECT_THROW(ShowCategoryList(window, 1, folder / "db/FILE01.XML"), EXMLDocError);
    // The list stays enabled and no news or list file exists, so the failure comes before any file
    // is written.
    EXPECT_TRUE(view.ListEnabled);
    EXPECT_EQ(NewsFileCount(folder.Path()), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "tempNewsList.csv"));
  }
}

TEST_F(NewsTest, AnElementWhereTextBelongsStopsTheBuildAtThatItem) {
  // Item 1's files are written before item 2 fails on the element in its title. The list file,
  // written after the items, is never reached.
  WriteFeed("db/FILE01.XML", Item("a", "d") + "<item><title>x<b>y</b></title></item>");
  EXPECT_THROW(ShowCategoryList(window, 1, folder / "db/FILE01.XML"), EXMLDocError);
  EXPECT_TRUE(std::filesystem::exists(folder / "news/news000101.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "news/news000102.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "tempNewsList.csv"));
}

TEST_F(NewsTest, AFeedWithoutItemsShowsTheColumnsAndTheWelcomePage) {
  WriteFeed("db/FILE01.XML", "");
  ShowCategoryList(window, 1, folder / "db/FILE01.XML");
  EXPECT_EQ(Lines("tempNewsList.csv"), std::vector<std::string>{";标题;日期;"});
  EXPECT_EQ(view.ListFile, folder / "tempNewsList.csv");
  // With no rows nothing is selected, and the welcome page fills the item pane.
  EXPECT_EQ(view.Selected, -1);
  EXPECT_EQ(NewsFileCount(folder.Path()), 0u);
  EXPECT_EQ(view.Pages, std::vector<std::string>{WelcomePagePath()});
}

TEST_F(NewsTest, AnUnwritableNewsFolderFailsAtTheFirstItem) {
  // Without the news folder the first item file cannot be written, and the error must name it.
  std::filesystem::remove(folder / "news");
  WriteFeed("db/FILE01.XML", Item("a", "d"));
  try {
    ShowCategoryList(window, 1, folder / "db/FILE01.XML");
    FAIL();
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("news0001"), std::string::npos) << error.what();
  }
}
