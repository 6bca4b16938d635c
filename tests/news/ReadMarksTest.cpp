/*
 * Checks the read marks kept per category and row. Loading treats any nonzero integer as read,
 * saving writes only the set marks into the existing file, and a file that cannot be written
 * raises an error naming its path. It also checks how marks colour list cells through
 * DrawItemProp. The list widget resets the font before that hook and lets selection colours win
 * after it, and marking a row past the mark table still shows its icon.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/Forms.h"
#include "news/ListBuilder.h"
#include "news/NewsFixture.h"
#include "news/ReadMarks.h"
#include "widgets/AdvListView.h"

using namespace tidewatch;

TEST(ReadMarks, LoadReadsEveryValueAsAnInteger) {
  TTempFolder folder;
  // "abc" loads as 0, -1 counts as read, and 51=1 is dropped because row 50 is the last row the
  // table keeps.
  WriteBytes(folder / "ReadState.ini",
             "[1]\r\n0=1\r\n3=1\r\n5=abc\r\n6=0\r\n7=-1\r\n[6]\r\n2=1\r\n[20]\r\n50=1\r\n51=1\r\n");
  TReadMarks marks;
  marks.Load(folder / "ReadState.ini");
  EXPECT_TRUE(marks.IsRead(1, 0));
  EXPECT_TRUE(marks.IsRead(1, 3));
  EXPECT_FALSE(marks.IsRead(1, 5));
  EXPECT_FALSE(marks.IsRead(1, 6));
  EXPECT_TRUE(marks.IsRead(1, 7));
  EXPECT_TRUE(marks.IsRead(6, 2));
  EXPECT_TRUE(marks.IsRead(20, 50));
  EXPECT_FALSE(marks.IsRead(20, 51));
  EXPECT_FALSE(marks.IsRead(2, 0));

  TReadMarks none;
  // A missing file leaves every mark clear rather than failing.
  none.Load(folder / "missing.ini");
  EXPECT_FALSE(none.IsRead(1, 0));
}

TEST(ReadMarks, SaveWritesOnlySetMarksAndKeepsThoseAlreadyThere) {
  TTempFolder folder;
  std::string path = folder / "ReadState.ini";
  TReadMarks marks;
  marks.MarkRead(1, 0);
  marks.MarkRead(1, 3);
  marks.MarkRead(1, 55);  // past the table: never kept
  marks.Save(path);
  EXPECT_EQ(ReadBytes(path), "[1]\r\n0=1\r\n3=1\r\n");

  TReadMarks later;
  later.MarkRead(6, 2);
  later.Save(path);
  // Saving merges into the file already there, so section 1 survives a save from marks that never
  // held it.
  EXPECT_EQ(ReadBytes(path), "[1]\r\n0=1\r\n3=1\r\n[6]\r\n2=1\r\n");
}

TEST(ReadMarks, AFileThatCannotBeWrittenRaisesUnableToWrite) {
  TTempFolder folder;
  // A directory at the path makes the write fail.
  std::filesystem::create_directory(folder / "ReadState.ini");
  TReadMarks marks;
  marks.MarkRead(3, 1);
  try {
    marks.Save(folder / "ReadState.ini");
    FAIL();
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + folder / "ReadState.ini");
  }
}

TEST_F(NewsTest, RowColoursFollowTheMarksOfTheCurrentCategory) {
  window.ReadMarks.MarkRead(1, 4);
  window.ReadMarks.MarkRead(2, 5);
  struct Case {
    int row, subItem;
    TColor colour;
  };
  // A colour none of the rules set, to show which cells are left alone.
  const TColor listColour = RGB(1, 2, 3);
  // Marks come from the current category (1 here), so category 2's mark on row 5 does not count.
  // Column 0 is navy when read and black otherwise, even for row 60. Column 1 is always teal.
  // Other columns and negative indexes keep the list colour.
  const Case cases[] = {
      {4, 0, clNavy},     {5, 0, clBlack},     {4, 1, clTeal},      {5, 1, clTeal},
      {4, 2, listColour}, {4, -1, listColour}, {-1, 0, listColour}, {60, 0, clBlack},
  };
  for (const Case& c : cases) {
    TFont font;
    font.Color = listColour;
    DrawItemProp(window, c.row, c.subItem, font);
    EXPECT_EQ(font.Color, c.colour) << c.row << "," << c.subItem;
  }
}

TEST_F(NewsTest, TheListResetsItsFontBeforeTheHookAndSelectionWinsAfterIt) {
  TForm form(nullptr);
  TAdvListView& list = *new TAdvListView(&form);
  window.ReadMarks.MarkRead(1, 0);
  int calls = 0;
  list.OnDrawItemProp = [&](TObject*, int row, int sub, TOwnerDrawState, TBrush&, TFont& font,
                            const std::string&) {
    ++calls;
    // The hook receives the list's own font, so a colour set for one cell cannot carry into the
    // next.
    EXPECT_EQ(font, list.Font());  // nothing left over from the previous cell
    DrawItemProp(window, row, sub, font);
  };
  TBrush brush;
  TFont font;
  list.PrepareCell(0, 0, false, brush, font);
  EXPECT_EQ(font.Color, clNavy);
  list.PrepareCell(1, 0, false, brush, font);
  EXPECT_EQ(font.Color, clBlack);
  // Row 0 is read and the hook sets navy, but the selected cell still ends with highlight colours.
  // The hook runs for it all the same, making three calls.
  list.PrepareCell(0, 0, true, brush, font);
  EXPECT_EQ(font.Color, clHighlightText);
  EXPECT_EQ(brush.Color, clHighlight);
  EXPECT_EQ(calls, 3);
}

TEST_F(NewsTest, MarkingARowSetsItsIconEvenPastTheMarkTable) {
  std::string items;
  for (int i = 1; i <= 60; ++i) items += Item("t" + std::to_string(i), "d");
  WriteFeed("db/FILE01.XML", items);
  window.CurrentTag = 1;
  ShowCategoryList(window, 1, folder / "db/FILE01.XML");
  // Row 40 lies within the mark table and is kept, while row 55 does not. Both rows still get
  // their icon shown.
  MarkRowRead(window, 40);
  MarkRowRead(window, 55);
  EXPECT_TRUE(window.ReadMarks.IsRead(1, 40));
  EXPECT_FALSE(window.ReadMarks.IsRead(1, 55));
  EXPECT_EQ(view.RowsShownRead, (std::set<int>{40, 55}));
}
