#pragma once

#include <array>
#include <string>

#include "app/Graphics.h"

namespace tidewatch {

struct TNewsWindow;

// Which rows of each category's list the user has opened, by row position:
// 21 categories (0 to 20) by 51 rows (0 to 50). Rows from 51 on have no mark.
class TReadMarks {
 public:
  static constexpr int kCategories = 21;
  static constexpr int kRows = 51;

  bool IsRead(int category, int row) const;
  // Outside the table nothing is marked.
  void MarkRead(int category, int row);

  // Every mark from "ReadState.ini"; anything unreadable counts as unread.
  // A temporary copy that a killed save left beside the file goes.
  void Load(const std::string& path);
  // Sets "1" for every set mark, category by category, row by row, and
  // replaces the file once. Throws "Unable to write to <path>" when it
  // cannot.
  void Save(const std::string& path) const;

 private:
  std::array<std::array<bool, kRows>, kCategories> marks_{};
};

// "ReadState.ini" in the program folder.
std::string ReadStatePath();

// A row of the list opened: its mark set and its icon turned to "read".
void MarkRowRead(TNewsWindow& window, int row);

// The colour of a cell's text: column 1 navy when the row is read and black
// otherwise, column 2 teal, the rest left alone.
void DrawItemProp(const TNewsWindow& window, int itemindex, int subitemindex, TFont& font);

}  // namespace tidewatch
