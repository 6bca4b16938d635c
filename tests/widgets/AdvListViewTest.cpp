/*
 * Checks TAdvListView against ';'-separated files written in the ANSI code page. The first line
 * gives the column captions, later lines give the rows, and each ';' starts a new cell. Sorting by
 * a column click must keep each row's file position. Auto-sizing must measure cells again only
 * after something changed. The fixture writes each text into a temporary folder, loads it, and
 * reads columns and cells back.
 */
#include "widgets/AdvListView.h"

#include <gtest/gtest.h>

#include "app/Forms.h"
#include "platform/codepage/CodePage.h"
#include "support/Fakes.h"

using namespace tidewatch;

namespace {
using TRows = std::vector<std::vector<std::string>>;

class AdvListViewTest : public testing::Test {
 protected:
  // The list is created with form as owner and parent and is not deleted here; members are built
  // in declaration order, so form exists before list.
  AdvListViewTest() : list(*new TAdvListView(&form)) { list.SetParent(&form); }

  // Loads `text`, written in the ANSI code page, as the list's file.
  void Load(const std::string& text) {
    // Writing through ToAnsi means the test also covers the list's reading of ANSI bytes.
    WriteBytes(folder / "list.csv", ToAnsi(text));
    list.LoadFromFile(folder / "list.csv");
  }
  std::vector<std::string> Columns() const {
    std::vector<std::string> captions;
    for (int c = 0; c < list.ColumnCount(); ++c) captions.push_back(list.ColumnCaption(c));
    return captions;
  }
  TRows Cells() const {
    TRows rows;
    for (int r = 0; r < list.RowCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < list.ColumnCount(); ++c) rows.back().push_back(list.CellText(r, c));
    }
    return rows;
  }

  TTempFolder folder;
  TForm form{nullptr};
  TAdvListView& list;
};
}  // namespace

TEST_F(AdvListViewTest, AFileGivesTheHeaderAndTheRows) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> columns;
    TRows rows;
  };
  // Leading and trailing ';' give empty first and last cells, so ";标题;日期;" yields four captions.
  // Spaces inside a cell are kept. A row with more cells than the header adds columns with empty
  // captions.
  const Case cases[] = {
      {"news",
       ";标题;日期;\r\n;新车;12-11;  \r\n",
       {"", "标题", "日期", ""},
       {{"", "新车", "12-11", "  "}}},
      {"header only", ";标题;日期;\r\n", {"", "标题", "日期"}, {}},
      {"a ';' in a cell adds a column",
       ";标题;\r\n;左;右;\r\n",
       {"", "标题", "", ""},
       {{"", "左", "右", ""}}},
      {"LF alone ends a line too",
       ";a;\n;1;\n;2;\n",
       {"", "a", ""},
       {{"", "1", ""}, {"", "2", ""}}},
      {"empty file", "", {}, {}},
  };
  for (const Case& c : cases) {
    // Loading a five-column layout first shows that each load replaces the earlier columns instead
    // of merging with them.
    Load(";车型;价格;经销商;地区;日期;\r\n;x;1;2;3;4; \r\n");  // the last layout goes
    Load(c.text);
    EXPECT_EQ(Columns(), c.columns) << c.name;
    EXPECT_EQ(Cells(), c.rows) << c.name;
  }
}

TEST_F(AdvListViewTest, RowsKeepTheirFilePositionWhenSorted) {
  Load(";标题;日期;\r\n;b;2;\r\n;c;1;\r\n;a;3;\r\n");
  list.SetSubItemImage(1, 0, 1);
  list.SetSubItemImage(5, 0, 1);  // no such row: left alone
  struct Case {
    int column;
    bool ascending;
    std::vector<int> shown;  // file positions top to bottom
  };
  // The file rows are b, c, a at positions 0, 1, 2. A first click on column 1 sorts ascending to
  // a, b, c, giving {2,0,1}. A second click reverses that. A click on column 2 starts ascending
  // again, and dates 1, 2, 3 give {1,0,2}.
  const Case clicks[] = {
      {1, true, {2, 0, 1}},
      {1, false, {1, 0, 2}},
      {2, true, {1, 0, 2}},
  };
  for (const Case& c : clicks) {
    list.ClickColumn(c.column);
    EXPECT_EQ(list.SortColumn(), c.column);
    EXPECT_EQ(list.SortAscending(), c.ascending);
    std::vector<int> shown;
    for (int r = 0; r < list.RowCount(); ++r) shown.push_back(list.RowAt(r));
    EXPECT_EQ(shown, c.shown) << c.column << c.ascending;
  }
  list.SetItemIndex(2);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(list.CellText(2, 1), "a");
  // After sorting, row 1 still reads image 1 and row 0 none; a row that does not exist also
  // answers -1.
  EXPECT_EQ(list.SubItemImage(1, 0), 1);
  EXPECT_EQ(list.SubItemImage(0, 0), -1);
  EXPECT_EQ(list.SubItemImage(5, 0), -1);
}

TEST_F(AdvListViewTest, AutoSizeFitsTheWidestCellAndKeepsEmptyColumnsNarrow) {
  Load(";标题;\r\n;短;\r\n;一个很长很长的标题;\r\n");
  list.AutoSizeColumns();
  // The first column is empty in every line, so it stays at width 10.
  EXPECT_EQ(list.ColumnWidth(0), 10);
  Load(";标题;\r\n;短;\r\n");
  list.AutoSizeColumns();
  const int narrow = list.ColumnWidth(1);
  Load(";标题;\r\n;短;\r\n;一个很长很长的标题;\r\n");
  list.AutoSizeColumns();
  EXPECT_GT(list.ColumnWidth(1), narrow);
}

// A build sizes its columns twice; the second time measures nothing again
// unless a row, an icon or the font changed in between.
TEST_F(AdvListViewTest, AutoSizeMeasuresCellsAgainOnlyAfterAChange) {
  int measured = 0;
  // Each call of the draw handler counts as one cell measurement.
  list.OnDrawItemProp = [&](TObject*, int, int, TOwnerDrawState, TBrush&, TFont&,
                            const std::string&) { ++measured; };
  form.SetBounds(0, 0, 800, 300);
  list.SetBounds(0, 0, 800, 300);
  Load(";标题;\r\n;短;\r\n;一个很长很长的标题;\r\n");
  list.AutoSizeColumns();
  const int once = measured;
  const int wide = list.ColumnWidth(1);
  EXPECT_GT(once, 0);
  list.AutoSizeColumns();
  EXPECT_EQ(measured, once);

  TFont bigger = list.Font();
  // A taller font makes the earlier widths stale, so the next sizing measures again and widens the
  // column.
  bigger.Height *= 2;
  list.SetFont(bigger);
  list.AutoSizeColumns();
  EXPECT_GT(measured, once);
  EXPECT_GT(list.ColumnWidth(1), wide);

  Load(";标题;\r\n;短;\r\n");
  list.AutoSizeColumns();
  // Dropping the long row shrinks the column, so widths follow the contents down as well as up.
  EXPECT_LT(list.ColumnWidth(1), wide);
}
