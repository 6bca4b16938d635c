/*
 * Wraps a QTreeWidget as a list of rows read from a semicolon-separated text file whose first line
 * holds the column captions. Each item stores its position in the file, and every public row
 * number means that position, so sorting by a header click changes only what is shown. Cells are
 * painted by a delegate that asks the owner's hook for colours and font and cuts long text with an
 * ellipsis. Cut text comes back as a tooltip. Column widths are measured once per content and
 * cached, then fitted to the visible width on every resize.
 */
#include "widgets/AdvListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>

#include "app/Application.h"
#include "app/Menus.h"
#include "app/QtBridge.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "widgets/ImageList.h"

namespace tidewatch {

namespace {

// Custom roles above Qt::UserRole keep clear of Qt's own roles. The file position lives in column
// 0; an image index may be set on any column.
constexpr int kFilePosition = Qt::UserRole + 1;
constexpr int kImage = Qt::UserRole + 2;

int FilePosition(const QTreeWidgetItem* item) {
  return item->data(0, kFilePosition).toInt();
}

// Returns -1 when the cell has no image set.
int CellImage(const QTreeWidgetItem* item, int column) {
  const QVariant image = item->data(column, kImage);
  return image.isValid() ? image.toInt() : -1;
}

// The cell's icon as drawn; a cell whose picture cannot be had gets no room
// for one, when drawn, measured or hinted alike.
const QPixmap* CellPicture(const TImageList* images, const QTreeWidgetItem* item, int column) {
  const int image = CellImage(item, column);
  return images != nullptr && image >= 0 ? images->Picture(image) : nullptr;
}

// Keeps empty fields. For example, "a;;b;" gives four fields "a", "", "b", "", and an empty line
// gives one empty field.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  for (;;) {
    size_t semi = line.find(';', pos);
    if (semi == std::string_view::npos) {
      fields.emplace_back(line.substr(pos));
      return fields;
    }
    fields.emplace_back(line.substr(pos, semi - pos));
    pos = semi + 1;
  }
}

// Draws each cell through the list's drawing hook.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(TAdvListView* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The delegate only serves the list's tree. index.row() is the display row, so the hook is
    // given the item's file position instead.
    auto* tree = static_cast<const QTreeWidget*>(option.widget);
    QTreeWidgetItem* item = tree->topLevelItem(index.row());
    if (item == nullptr) return;
    bool selected = (option.state & QStyle::State_Selected) != 0;
    TBrush brush;
    TFont font = list_->Font();
    // The hook numbers subitems from -1, which is the first column, so the column index is shifted
    // down by one.
    list_->PrepareCell(FilePosition(item), index.column() - 1, selected, brush, font);

    painter->save();
    painter->fillRect(option.rect, ToQColor(brush.Color));
    // Two pixels of padding on each side. Any icon is centred vertically at the left and takes a
    // fixed 16 pixels, the same room that AutoSizeColumns and CellHint allow.
    QRect area = option.rect.adjusted(2, 0, -2, 0);
    if (const QPixmap* picture = CellPicture(images, item, index.column())) {
      painter->drawPixmap(area.left(), area.top() + (area.height() - picture->height()) / 2,
                          *picture);
      area.setLeft(area.left() + 16);
    }
    QFont face = ToQFont(font);
    painter->setFont(face);
    painter->setPen(ToQColor(font.Color));
    // Long text ends in an ellipsis. helpEvent then offers the full text as a tooltip.
    QString text = QFontMetrics(face).elidedText(item->text(index.column()), Qt::ElideRight,
                                                 area.width(), Qt::TextSingleLine);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (tree->hasFocus() && tree->currentIndex().row() == index.row()) {
      DrawFocusMark(*painter, option.rect, ToQColor(font.Color), index.column() == 0,
                    index.column() == tree->columnCount() - 1);
    }
    painter->restore();
  }

  // The whole text of a cut cell as its hint.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    // Only tooltip requests are answered here. Other help events go to the base class.
    if (event->type() != QEvent::ToolTip) {
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    auto* tree = static_cast<QTreeWidget*>(view);
    QTreeWidgetItem* item = tree->topLevelItem(index.row());
    std::string hint = item != nullptr ? list_->CellHint(FilePosition(item), index.column()) : "";
    if (hint.empty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(event->globalPos(), ToQString(hint), view, option.rect);
    }
    // Returns true even when no hint is shown, so no default tooltip appears over a cell whose
    // text fits.
    return true;
  }

  // A dotted frame around the focused row, drawn a cell at a time in the
  // colour of its text, so it shows on a selected row too.
  static void DrawFocusMark(QPainter& painter, const QRect& cell, const QColor& colour, bool first,
                            bool last) {
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    // Shrinking by one pixel keeps the lines inside the cell. Only the first cell draws a left
    // edge and only the last a right edge, so the row reads as one rectangle.
    QRect r = cell.adjusted(0, 0, -1, -1);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (first) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (last) painter.drawLine(r.topRight(), r.bottomRight());
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Every row has the same fixed height, 16 by default, whatever the font. VisibleWidth relies
    // on the same value to predict the scrollbar.
    size.setHeight(itemHeight);
    return size;
  }

  TImageList* images = nullptr;
  int itemHeight = 16;

 private:
  TAdvListView* list_;
};

// The header: one colour, a sort arrow at the left of the sorted column.
class HeaderView : public QHeaderView {
 public:
  explicit HeaderView(const TAdvListView* list) : QHeaderView(Qt::Horizontal), list_(list) {}
  // Default header colour; SetHeaderLook replaces it.
  QColor face = QColor(0xFF, 0xFF, 0x80);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override {
    painter->save();
    painter->fillRect(rect, face);
    painter->setPen(QColor(0xA0, 0xA0, 0xA0));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // Above the bottom line, which the text would otherwise touch.
    QRect text = rect.adjusted(3, 0, -2, -1);
    // A triangle 6 pixels wide, centred 6 pixels in from the left, points up when sorting ascends
    // and down when it descends. The caption then starts 12 pixels in.
    if (section == list_->SortColumn()) {
      int cx = rect.left() + 6, cy = rect.center().y();
      QPolygon arrow;
      if (list_->SortAscending()) {
        arrow << QPoint(cx - 3, cy + 2) << QPoint(cx + 3, cy + 2) << QPoint(cx, cy - 2);
      } else {
        arrow << QPoint(cx - 3, cy - 2) << QPoint(cx + 3, cy - 2) << QPoint(cx, cy + 2);
      }
      painter->setPen(Qt::NoPen);
      painter->setBrush(QColor(0x40, 0x40, 0x40));
      painter->drawPolygon(arrow);
      text.setLeft(rect.left() + 12);
    }
    painter->setPen(Qt::black);
    painter->setFont(font());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      model()->headerData(section, Qt::Horizontal).toString());
    painter->restore();
  }

 private:
  const TAdvListView* list_;
};

// Passes context menus, some keys and resizes back to the owning TAdvListView.
class ListWidget : public QTreeWidget {
 public:
  explicit ListWidget(TAdvListView* list) : list_(list) {}
  TPopupMenu* popup = nullptr;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    // With no menu set, a right click does nothing. The position is in screen coordinates.
    if (popup != nullptr) popup->Popup(event->globalPos().x(), event->globalPos().y());
  }

  // Enter and Space go to the list's owner first; a move of the current row
  // by any key is a click on the row it lands on.
  void keyPressEvent(QKeyEvent* event) override {
    int key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = win::VK_RETURN;
    if (event->key() == Qt::Key_Space) key = win::VK_SPACE;
    if (key != 0 && event->modifiers() == Qt::NoModifier) {
      // The owner's handler gets the key by reference. Setting it to 0 consumes the press;
      // otherwise the tree handles the key as usual.
      list_->OnKeyDown(list_, key);
      if (key == 0) {
        event->accept();
        return;
      }
    }
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() != nullptr && currentItem() != before) {
      // Selected too when a modifier moved only the current row.
      setCurrentItem(currentItem());
      list_->Click();
    }
  }

  void resizeEvent(QResizeEvent* event) override {
    QTreeWidget::resizeEvent(event);
    // Refits from the stored natural widths, so a resize never measures text again.
    list_->FitColumns();
  }

 private:
  TAdvListView* list_;
};

}  // namespace

// The tree is single-select by whole rows, with no root decoration and uniform rows. The delegate
// is parented to the tree, so the tree owns it.
TAdvListView::TAdvListView(TComponent* owner) : TWinControl(owner) {
  tree_ = new ListWidget(this);
  tree_->setHeader(new HeaderView(this));
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setAllColumnsShowFocus(true);
  tree_->setItemDelegate(new CellDelegate(this, tree_));
  tree_->header()->setSectionsMovable(false);
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionsClickable(true);
  tree_->header()->setMinimumSectionSize(1);
  tree_->setColumnCount(0);
  // tree_ is the context object, so both connections end when the tree is destroyed. Clicking a
  // header sorts by that column, and clicking an item counts as a Click.
  QObject::connect(tree_->header(), &QHeaderView::sectionClicked, tree_,
                   [this](int column) { ClickColumn(column); });
  QObject::connect(tree_, &QTreeWidget::itemClicked, tree_,
                   [this](QTreeWidgetItem*, int) { Click(); });
  SetWidget(tree_);
}

TAdvListView::~TAdvListView() = default;

// Also forgets the sort state, so no header shows an arrow until the next click.
void TAdvListView::Clear() {
  rows_.clear();
  naturalWidths_.clear();
  measured_ = false;
  tree_->clear();
  tree_->setColumnCount(0);
  tree_->setHeaderLabels({});
  sortColumn_ = -1;
  sortAscending_ = true;
}

void TAdvListView::AddColumn(const std::string& caption, int width) {
  int column = tree_->columnCount();
  tree_->setColumnCount(column + 1);
  // The natural widths no longer match the column count, so FitColumns does nothing until
  // AutoSizeColumns measures again.
  measured_ = false;
  tree_->headerItem()->setText(column, ToQString(caption));
  tree_->setColumnWidth(column, width);
}

int TAdvListView::ColumnCount() const {
  return tree_->columnCount();
}

std::string TAdvListView::ColumnCaption(int column) const {
  return FromQString(tree_->headerItem()->text(column));
}

int TAdvListView::ColumnWidth(int column) const {
  return tree_->columnWidth(column);
}

void TAdvListView::LoadFromFile(const std::string& path) {
  // The file's bytes are converted by FromAnsi before parsing.
  std::string bytes = FromAnsi(ReadFileBytes(path));
  rows_.clear();
  naturalWidths_.clear();
  measured_ = false;
  tree_->clear();
  tree_->setColumnCount(0);
  sortColumn_ = -1;
  sortAscending_ = true;

  QList<QTreeWidgetItem*> items;
  QStringList captions;
  bool header = true;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + pos, end - pos);
    // CRLF counts as one break, and a lone CR or LF as one. For example, "A;B;\r\nx;y" gives the
    // header "A;B;" and then the row "x;y".
    pos = end + ((end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ? 2 : 1);
    std::vector<std::string> fields = SplitFields(line);
    if (header) {
      header = false;
      // A trailing ';' on the header line adds no column, so "A;B;" gives two captions.
      if (!fields.empty() && fields.back().empty()) fields.pop_back();
      for (const std::string& f : fields) captions << ToQString(f);
      continue;
    }
    auto* item = new QTreeWidgetItem;
    for (int k = 0; k < static_cast<int>(fields.size()); ++k) {
      item->setText(k, ToQString(fields[k]));
      // A row with more fields than there are captions adds uncaptioned columns, so no field is
      // lost.
      if (k >= captions.size()) captions << QString();
    }
    // Data rows are numbered from 0 in file order, and the header line is not counted.
    item->setData(0, kFilePosition, static_cast<int>(items.size()));
    items << item;
  }
  tree_->setColumnCount(static_cast<int>(captions.size()));
  tree_->setHeaderLabels(captions);
  tree_->addTopLevelItems(items);
  // rows_ keeps file order even after sorting, which lets ItemAt look rows up by file position.
  rows_.assign(items.begin(), items.end());
}

int TAdvListView::RowCount() const {
  return tree_->topLevelItemCount();
}

QTreeWidgetItem* TAdvListView::ItemAt(int row) const {
  // An out-of-range row gives null, so callers return empty text, -1 or do nothing.
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : nullptr;
}

std::string TAdvListView::CellText(int row, int column) const {
  QTreeWidgetItem* item = ItemAt(row);
  return item != nullptr ? FromQString(item->text(column)) : std::string();
}

void TAdvListView::SetSubItemImage(int row, int subItem, int image) {
  if (QTreeWidgetItem* item = ItemAt(row)) {
    // Measurements become stale only when a cell gains or loses an icon, since the icon adds 16
    // pixels. Swapping one icon index for another keeps the widths.
    if ((SubItemImage(row, subItem) >= 0) != (image >= 0)) measured_ = false;
    item->setData(subItem + 1, kImage, image);
  }
}

int TAdvListView::SubItemImage(int row, int subItem) const {
  QTreeWidgetItem* item = ItemAt(row);
  return item != nullptr ? CellImage(item, subItem + 1) : -1;
}

void TAdvListView::SetSmallImages(TImageList* images) {
  images_ = images;
  measured_ = false;
  // The delegate gets the same list, so drawing and measuring agree on which cells have pictures.
  static_cast<CellDelegate*>(tree_->itemDelegate())->images = images;
}

void TAdvListView::PrepareCell(int row, int subItem, bool selected, TBrush& brush,
                               TFont& font) const {
  // The cell starts with the list's colour and font, then the hook may change them. Selection then
  // overrides both colours, so the hook cannot recolour a selected row.
  brush = TBrush{Color()};
  font = Font();
  std::string text;
  if (QTreeWidgetItem* item = ItemAt(row)) text = FromQString(item->text(subItem + 1));
  OnDrawItemProp(const_cast<TAdvListView*>(this), row, subItem, selected ? odSelected : 0u, brush,
                 font, text);
  if (selected) {
    brush.Color = clHighlight;
    font.Color = clHighlightText;
  }
}

int TAdvListView::TextWidth(int row, int column) const {
  // row here is the display row, and it is turned into the file position for the hook. An empty
  // cell measures 0 without calling the hook.
  QTreeWidgetItem* item = tree_->topLevelItem(row);
  QString text = item->text(column);
  if (text.isEmpty()) return 0;
  TBrush brush;
  TFont font = Font();
  PrepareCell(FilePosition(item), column - 1, false, brush, font);
  // The hook mostly changes colours; one set of metrics, and one memo of
  // widths, serves each face. Columns are sized twice a build, and dates and
  // fillers repeat.
  font.Color = clBlack;
  if (!measuring_ || !(measuringFont_ == font)) {
    measuring_ = std::make_shared<QFontMetrics>(ToQFont(font));
    measuringFont_ = font;
    widths_.clear();
  }
  std::u16string key(reinterpret_cast<const char16_t*>(text.utf16()),
                     static_cast<size_t>(text.size()));
  auto known = widths_.find(key);
  if (known != widths_.end()) return known->second;
  int width = measuring_->horizontalAdvance(text);
  widths_.emplace(std::move(key), width);
  return width;
}

void TAdvListView::AutoSizeColumns() {
  int rows = tree_->topLevelItemCount();
  // An empty list keeps its current widths. If nothing changed since the last measurement, the
  // columns are only refitted.
  if (rows == 0) return;
  if (measured_) {
    FitColumns();
    return;
  }
  naturalWidths_.assign(static_cast<size_t>(tree_->columnCount()), 10);
  for (int column = 0; column < tree_->columnCount(); ++column) {
    int widest = 0;
    bool anything = false;
    for (int row = 0; row < rows; ++row) {
      QTreeWidgetItem* item = tree_->topLevelItem(row);
      int width = TextWidth(row, column);
      if (CellPicture(images_, item, column) != nullptr) width += 16;
      if (width > 0) anything = true;
      widest = std::max(widest, width);
    }
    // Natural width is the widest text, plus 16 for an icon, plus 10 of padding. For example, 84
    // pixels of text with an icon gives 110; a column with nothing in it gets 10.
    naturalWidths_[static_cast<size_t>(column)] = anything ? widest + 10 : 10;
  }
  measured_ = true;
  FitColumns();
}

// Columns are sized to their widest cell; when the captioned ones then do not
// fit the list's width, the widest of them give way, all cut to one width,
// so that every captioned column, the date among them, stays in sight.
void TAdvListView::FitColumns() {
  // Runs only after AutoSizeColumns has measured the current set of columns.
  if (naturalWidths_.size() != static_cast<size_t>(tree_->columnCount())) return;
  std::vector<int> widths = naturalWidths_;
  int captioned = 0;
  for (int c = 0; c < tree_->columnCount(); ++c) {
    // captioned ends up as one past the last captioned column, so any empty-caption columns before
    // it are treated as captioned. Columns after it are never cut.
    if (!tree_->headerItem()->text(c).isEmpty()) captioned = c + 1;
  }
  std::vector<int> sorted(widths.begin(), widths.begin() + captioned);
  std::sort(sorted.begin(), sorted.end());
  int available = VisibleWidth();
  int total = std::accumulate(sorted.begin(), sorted.end(), 0);
  if (total > available) {
    // The largest cap under which the captioned columns fit.
    int fixed = 0, cap = kMinimumCutWidth;
    // For example, with 300 pixels available and sorted widths of 50, 120 and 200 (total 370): the
    // candidates are 100, then 125, then 130, which is at most 200. The cap is therefore 130,
    // giving widths 50, 120 and 130. Because the cap never falls below kMinimumCutWidth, the
    // columns can still overflow a very narrow list.
    for (size_t i = 0; i < sorted.size(); ++i) {
      int shared = static_cast<int>(sorted.size() - i);
      int candidate = (available - fixed) / shared;
      if (candidate <= sorted[i]) {
        cap = std::max(candidate, kMinimumCutWidth);
        break;
      }
      fixed += sorted[i];
    }
    for (int c = 0; c < captioned; ++c) widths[c] = std::min(widths[c], cap);
  }
  for (int c = 0; c < tree_->columnCount(); ++c) tree_->setColumnWidth(c, widths[c]);
}

int TAdvListView::VisibleWidth() const {
  int frame = 2 * tree_->frameWidth();
  int width = tree_->width() - frame;
  int rowsHeight =
      tree_->topLevelItemCount() * static_cast<CellDelegate*>(tree_->itemDelegate())->itemHeight;
  // The scrollbar is predicted from the row count times the item height, before Qt has shown it.
  // Its width is subtracted when the rows cannot fit below the header.
  if (rowsHeight > tree_->height() - frame - tree_->header()->height()) {
    width -= tree_->verticalScrollBar()->sizeHint().width();
  }
  return width;
}

// column is a tree column, not a subitem. The text is measured in the font the hook gives, so bold
// or larger cells count as drawn. The text is returned only when it would be cut.
std::string TAdvListView::CellHint(int row, int column) const {
  QTreeWidgetItem* item = ItemAt(row);
  if (item == nullptr || column < 0 || column >= tree_->columnCount()) return {};
  QString text = item->text(column);
  if (text.isEmpty()) return {};
  TBrush brush;
  TFont font = Font();
  PrepareCell(row, column - 1, false, brush, font);
  // As the cell is drawn: 2 pixels inside each edge, an icon takes 16.
  int room = tree_->columnWidth(column) - 4;
  if (CellPicture(images_, item, column) != nullptr) room -= 16;
  bool cut = QFontMetrics(ToQFont(font)).horizontalAdvance(text) > room;
  return cut ? FromQString(text) : std::string();
}

void TAdvListView::FontChanged() {
  TWinControl::FontChanged();
  measured_ = false;
}

void TAdvListView::BeginUpdate() {
  // Calls nest, and repainting resumes only at the outermost EndUpdate. An extra EndUpdate does
  // nothing.
  if (updating_++ == 0) tree_->setUpdatesEnabled(false);
}

void TAdvListView::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0) tree_->setUpdatesEnabled(true);
}

int TAdvListView::ItemIndex() const {
  QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  // Gives the file position of the selected row, or -1 when none is selected.
  return selected.isEmpty() ? -1 : FilePosition(selected.first());
}

void TAdvListView::SetItemIndex(int row) {
  // A negative or out-of-range row clears the selection. With single selection, making a row
  // current also selects it.
  if (QTreeWidgetItem* item = row >= 0 ? ItemAt(row) : nullptr) {
    tree_->setCurrentItem(item);
  } else {
    tree_->clearSelection();
  }
}

// Maps a display row to its file position, or -1 past the end.
int TAdvListView::RowAt(int displayRow) const {
  QTreeWidgetItem* item = tree_->topLevelItem(displayRow);
  return item != nullptr ? FilePosition(item) : -1;
}

void TAdvListView::ClickColumn(int column) {
  if (column < 0 || column >= tree_->columnCount()) return;
  // Clicking the sorted column again reverses the order, while any other column starts ascending.
  // Cells compare as text, so figures and dates sort as strings.
  sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
  sortColumn_ = column;
  Qt::SortOrder order = sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
  tree_->sortItems(column, order);
  // Repaints the header so the arrow moves to the new column and direction.
  tree_->header()->viewport()->update();
}

void TAdvListView::SetItemHeight(int height) {
  // Affects row sizing and the scrollbar prediction in VisibleWidth.
  static_cast<CellDelegate*>(tree_->itemDelegate())->itemHeight = height;
}

void TAdvListView::SetHeaderLook(int height, TColor color, const TFont& font) {
  QHeaderView* header = tree_->header();
  header->setFixedHeight(height);
  header->setFont(ToQFont(font));
  static_cast<HeaderView*>(header)->face = ToQColor(color);
}

void TAdvListView::SetPopupMenu(TPopupMenu* menu) {
  // A null menu turns right clicks off.
  static_cast<ListWidget*>(tree_)->popup = menu;
}

}  // namespace tidewatch
