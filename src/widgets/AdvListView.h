#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Controls.h"

class QFontMetrics;
class QTreeWidget;
class QTreeWidgetItem;

namespace tidewatch {

class TImageList;

enum TOwnerDrawStateFlag : unsigned { odSelected = 1, odFocused = 2, odDisabled = 4 };
using TOwnerDrawState = unsigned;

// Called for every cell the list draws or measures. `itemindex` is the row's
// position in the loaded file, `subitemindex` the column index minus one.
using TDrawItemPropEvent =
    TEvent<TObject*, int, int, TOwnerDrawState, TBrush&, TFont&, const std::string&>;

// A report list: rows of ";"-separated cells loaded from a text file whose
// first line is the header, per-cell drawing through OnDrawItemProp, small
// icons, auto-sized columns and sorting by a click on a column header. A row
// keeps the position it had in the file, whatever order it is shown in.
class TAdvListView : public TWinControl {
 public:
  explicit TAdvListView(TComponent* owner);
  ~TAdvListView() override;

  // Removes all rows and all columns.
  void Clear();
  void AddColumn(const std::string& caption, int width);
  int ColumnCount() const;
  std::string ColumnCaption(int column) const;
  int ColumnWidth(int column) const;

  // Rows and columns from a ";"-separated file in the ANSI code page, the
  // first line the header.
  void LoadFromFile(const std::string& path);
  int RowCount() const;
  // Cell text of the row at file position `row`.
  std::string CellText(int row, int column) const;

  // Icon of column `subItem` + 1 of a row (by file position); -1 shows none.
  // A row that does not exist is left alone.
  void SetSubItemImage(int row, int subItem, int image);
  int SubItemImage(int row, int subItem) const;
  void SetSmallImages(TImageList* images);

  // Sets every column's width from its widest cell, then fits the captioned
  // columns into the list's width (again whenever the list is resized).
  // Cells are measured again only after rows, icons or the font changed; the
  // drawing hook is taken to change colours, not faces, in between.
  void AutoSizeColumns();
  void FitColumns();
  // The whole text of a cell that its column cuts (drawn ending in "…"),
  // empty for a cell shown whole.
  std::string CellHint(int row, int column) const;
  // The width the columns are fitted into: inside the frame, beside the
  // scroll bar when the rows need one.
  int VisibleWidth() const;
  void BeginUpdate();
  void EndUpdate();

  // The file position of the selected row, or -1.
  int ItemIndex() const;
  void SetItemIndex(int row);
  // The file position of the row shown at `displayRow`.
  int RowAt(int displayRow) const;
  // Sorts by a column as a click on its header does.
  void ClickColumn(int column);
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }

  void SetItemHeight(int height);
  void SetHeaderLook(int height, TColor color, const TFont& font);
  void SetPopupMenu(class TPopupMenu* menu);

  // Measures or draws a cell as the list does: own font and brush, then the
  // hook, then the selection colours for a selected row.
  void PrepareCell(int row, int subItem, bool selected, TBrush& brush, TFont& font) const;

  TDrawItemPropEvent OnDrawItemProp;
  // Enter (VK_RETURN) and Space (VK_SPACE) on the list, before the list
  // handles them; a handler that sets the key to 0 takes it.
  TEvent<TObject*, int&> OnKeyDown;

 protected:
  void FontChanged() override;

 private:
  static constexpr int kMinimumCutWidth = 40;
  int TextWidth(int row, int column) const;
  std::vector<int> naturalWidths_;
  mutable std::shared_ptr<QFontMetrics> measuring_;
  mutable TFont measuringFont_;
  mutable std::unordered_map<std::u16string, int> widths_;
  // Whether naturalWidths_ still holds what measuring the cells would give.
  bool measured_ = false;

  QTreeWidgetItem* ItemAt(int row) const;

  QTreeWidget* tree_;
  // Rows by their position in the loaded file, whatever order they show in.
  std::vector<QTreeWidgetItem*> rows_;
  TImageList* images_ = nullptr;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  int updating_ = 0;
};

}  // namespace tidewatch
