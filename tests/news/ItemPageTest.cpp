/*
 * Checks the item page written to tempContent.html. It is four CRLF lines in GBK: the description,
 * then the link wrapped in the click-through prefix, then a closing image line. Characters that
 * could end or extend the href attribute are percent-encoded, while ordinary URLs pass unchanged.
 * Row clicks after ShowCategoryList must show the clicked item's first description line and its
 * link, and mark the row read. Otherwise the click gives one prompt to choose a category and sets
 * no mark.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/Portal.h"
#include "news/ItemPage.h"
#include "news/ListBuilder.h"
#include "news/NewsFixture.h"
#include "platform/win/MessageBox.h"

using namespace tidewatch;

TEST_F(NewsTest, TheItemPageIsFourLinesInGbk) {
  // The '&' in the query is kept literally in the href.
  ShowItemPage(window, "<p>新车</p>", "http://x/a.asp?id=1&b=2");
  std::string prefix = ClickThroughPrefix();
  EXPECT_EQ(ReadBytes(folder / "tempContent.html"),
            Gbk("<body topmargin=0 bgcolor=CEDFE7 leftmargin=0>\r\n<p>新车</p>\r\n"
                "<br><br><div align=right><a href=" +
                prefix +
                "http://x/a.asp?id=1&b=2 target=_blank><img src=db\\image/button.gif "
                "border=0></a></div>\r\n<div align=right><img src=db\\image/bg.jpg></div>\r\n"));
  // The page is handed to the view by its path once written.
  EXPECT_EQ(view.Pages, std::vector<std::string>{folder / "tempContent.html"});
}

TEST_F(NewsTest, AHostileLinkStaysOneAddressAndOrdinaryLinksStayAsSent) {
  // Quotes, angle brackets, apostrophes, tabs and spaces are encoded, so the link stays one
  // attribute value. '&', '#', ';', '%' and non-ASCII characters pass as sent, and existing
  // escapes such as %20 are not encoded again.
  struct {
    std::string link, href;
  } cases[] = {
      {"x\"><a href=file:///etc/shadow>", "x%22%3E%3Ca%20href=file:///etc/shadow%3E"},
      {"x target=_self href=file:///etc/shadow", "x%20target=_self%20href=file:///etc/shadow"},
      {"x'\tonclick=y", "x%27%09onclick=y"},
      {"x><img src=/dev/zero>", "x%3E%3Cimg%20src=/dev/zero%3E"},
      {"http://mall.example/cartype.asp?Series=928&brand=143&cartype_id=1646",
       "http://mall.example/cartype.asp?Series=928&brand=143&cartype_id=1646"},
      {"http://news.example/2026/1211/新车.html#top",
       "http://news.example/2026/1211/新车.html#top"},
      {"http://x/a%20b.asp?q=%E6%96%B0;y=1", "http://x/a%20b.asp?q=%E6%96%B0;y=1"},
  };
  for (const auto& c : cases) {
    ShowItemPage(window, "", c.link);
    EXPECT_EQ(Lines("tempContent.html")[2],
              "<br><br><div align=right><a href=" + ClickThroughPrefix() + c.href +
                  " target=_blank><img src=db\\image/button.gif "
                  "border=0></a></div>")
        << c.link;
  }
}

TEST_F(NewsTest, ClickingARowShowsItsItemAndMarksItRead) {
  window.CurrentTag = 6;
  ShowCategoryList(window, 6, folder / "db/FILE06.XML");
  // Rows count from 0 and item files from 01, so row 2 reads item 03.
  view.SelectRow(2);
  ClickRow(window);
  EXPECT_TRUE(boxes.Calls.empty());
  std::vector<std::string> page = Lines("tempContent.html");
  // The body is the first line of the description file, and the link follows the prefix and ends
  // at a space.
  EXPECT_EQ(page[1], Lines("news/news000603.txt")[0]);
  EXPECT_NE(page[2].find(ClickThroughPrefix() + Lines("news/link000603.txt")[0] + " "),
            std::string::npos);
  // Marks are kept per category and zero-based row.
  EXPECT_TRUE(window.ReadMarks.IsRead(6, 2));
  EXPECT_EQ(view.RowsShownRead, std::set<int>{2});
}

TEST_F(NewsTest, OnlyTheFirstLineOfAnItemFileIsShown) {
  WriteBytes(folder / "news/news000101.txt", Gbk("第一行\r\n第二行\r\n"));
  WriteBytes(folder / "news/link000101.txt", "http://a\r\n");
  WriteFeed("db/x.xml", NewsTest::Item("a", "b"));
  ShowCategoryList(window, 1, folder / "db/x.xml");
  // Written again after the build, because building rewrites every item file from the feed.
  WriteBytes(folder / "news/news000101.txt", Gbk("第一行\r\n第二行\r\n"));
  // ShowCategoryList selects row 0, so this click reads item 01.
  ClickRow(window);
  EXPECT_EQ(Lines("tempContent.html")[1], "第一行");
}

TEST_F(NewsTest, ARowClickThatCannotFindItsItemAsksForACategory) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  // Row 1 maps to item 02. Each case breaks one step of finding it: no selection, a missing
  // description file, or an empty link file.
  const Case cases[] = {
      {"no row selected", [this] { view.SelectRow(-1); }},
      {"item file gone", [this] { std::filesystem::remove(folder / "news/news000102.txt"); }},
      {"item file empty", [this] { WriteBytes(folder / "news/link000102.txt", ""); }},
  };
  for (const Case& c : cases) {
    ShowCategoryList(window, 1, folder / "db/FILE01.XML");
    view.SelectRow(1);
    // Marks and recorded boxes are reset each round, so nothing left from an earlier case is
    // counted.
    window.ReadMarks = TReadMarks();
    boxes.Calls.clear();
    c.arrange();
    ClickRow(window);
    ASSERT_EQ(boxes.Calls.size(), 1u) << c.name;
    EXPECT_EQ(boxes.Calls[0].Text, "请您先选择左边列表中您所关注的栏目,谢谢!!");
    EXPECT_EQ(boxes.Calls[0].Caption, "Rodavia-Tidewatch");
    EXPECT_EQ(boxes.Calls[0].Flags, unsigned(MB_OK));
    EXPECT_FALSE(window.ReadMarks.IsRead(1, 1)) << c.name;
  }
}
