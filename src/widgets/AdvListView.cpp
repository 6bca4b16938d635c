#include "widgets/AdvListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

#include "app/Application.h"
#include "app/Menus.h"
#include "app/QtBridge.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "widgets/ImageList.h"

namespace tidewatch {

namespace {

constexpr int kFilePosition = Qt::UserRole + 1;
constexpr int kImage = Qt::UserRole + 2;

int FilePosition(const QTreeWidgetItem* item) {
  return item->data(0, kFilePosition).toInt();
}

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
    auto* tree = static_cast<const QTreeWidget*>(option.widget);
    QTreeWidgetItem* item = tree->topLevelItem(index.row());
    if (item == nullptr) return;
    bool selected = (option.state & QStyle::State_Selected) != 0;
    TBrush brush;
    TFont font = list_->Font();
    list_->PrepareCell(FilePosition(item), index.column() - 1, selected, brush, font);

    painter->save();
    painter->fillRect(option.rect, ToQColor(brush.Color));
    QRect area = option.rect.adjusted(2, 0, -2, 0);
    int image = item->data(index.column(), kImage).isValid()
                    ? item->data(index.column(), kImage).toInt()
                    : -1;
    if (const QPixmap* picture = Picture(image)) {
      painter->drawPixmap(area.left(), area.top() + (area.height() - picture->height()) / 2,
                          *picture);
      area.setLeft(area.left() + 16);
    }
    painter->setFont(ToQFont(font));
    painter->setPen(ToQColor(font.Color));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      item->text(index.column()));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(itemHeight);
    return size;
  }

  const QPixmap* Picture(int index) const {
    return images != nullptr && index >= 0 ? images->Picture(index) : nullptr;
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
  QColor face = QColor(0xFF, 0xFF, 0x80);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override {
    painter->save();
    painter->fillRect(rect, face);
    painter->setPen(QColor(0xA0, 0xA0, 0xA0));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    QRect text = rect.adjusted(3, 0, -2, 0);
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

class ListWidget : public QTreeWidget {
 public:
  TPopupMenu* popup = nullptr;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (popup != nullptr) popup->Popup(event->globalPos().x(), event->globalPos().y());
  }
};

}  // namespace

TAdvListView::TAdvListView(TComponent* owner) : TWinControl(owner) {
  tree_ = new ListWidget;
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
  QObject::connect(tree_->header(), &QHeaderView::sectionClicked, tree_,
                   [this](int column) { ClickColumn(column); });
  QObject::connect(tree_, &QTreeWidget::itemClicked, tree_,
                   [this](QTreeWidgetItem*, int) { Click(); });
  SetWidget(tree_);
}

TAdvListView::~TAdvListView() = default;

void TAdvListView::Clear() {
  rows_.clear();
  tree_->clear();
  tree_->setColumnCount(0);
  tree_->setHeaderLabels({});
  sortColumn_ = -1;
  sortAscending_ = true;
}

void TAdvListView::AddColumn(const std::string& caption, int width) {
  int column = tree_->columnCount();
  tree_->setColumnCount(column + 1);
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
  std::string bytes = FromAnsi(ReadFileBytes(path));
  rows_.clear();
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
    pos = end + ((end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ? 2 : 1);
    std::vector<std::string> fields = SplitFields(line);
    if (header) {
      header = false;
      if (!fields.empty() && fields.back().empty()) fields.pop_back();
      for (const std::string& f : fields) captions << ToQString(f);
      continue;
    }
    auto* item = new QTreeWidgetItem;
    for (int k = 0; k < static_cast<int>(fields.size()); ++k) {
      item->setText(k, ToQString(fields[k]));
      if (k >= captions.size()) captions << QString();
    }
    item->setData(0, kFilePosition, static_cast<int>(items.size()));
    items << item;
  }
  tree_->setColumnCount(static_cast<int>(captions.size()));
  tree_->setHeaderLabels(captions);
  tree_->addTopLevelItems(items);
  rows_.assign(items.begin(), items.end());
}

int TAdvListView::RowCount() const {
  return tree_->topLevelItemCount();
}

QTreeWidgetItem* TAdvListView::ItemAt(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : nullptr;
}

std::string TAdvListView::CellText(int row, int column) const {
  QTreeWidgetItem* item = ItemAt(row);
  return item != nullptr ? FromQString(item->text(column)) : std::string();
}

void TAdvListView::SetSubItemImage(int row, int subItem, int image) {
  if (QTreeWidgetItem* item = ItemAt(row)) {
    item->setData(subItem + 1, kImage, image);
  }
}

int TAdvListView::SubItemImage(int row, int subItem) const {
  QTreeWidgetItem* item = ItemAt(row);
  if (item == nullptr || !item->data(subItem + 1, kImage).isValid()) return -1;
  return item->data(subItem + 1, kImage).toInt();
}

void TAdvListView::SetSmallImages(TImageList* images) {
  images_ = images;
  static_cast<CellDelegate*>(tree_->itemDelegate())->images = images;
}

void TAdvListView::PrepareCell(int row, int subItem, bool selected, TBrush& brush,
                               TFont& font) const {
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
  std::string key = FromQString(text);
  auto known = widths_.find(key);
  if (known != widths_.end()) return known->second;
  int width = measuring_->horizontalAdvance(text);
  widths_.emplace(std::move(key), width);
  return width;
}

void TAdvListView::AutoSizeColumns() {
  int rows = tree_->topLevelItemCount();
  if (rows == 0) return;
  for (int column = 0; column < tree_->columnCount(); ++column) {
    int widest = 0;
    bool anything = false;
    for (int row = 0; row < rows; ++row) {
      QTreeWidgetItem* item = tree_->topLevelItem(row);
      int width = TextWidth(row, column);
      bool icon = item->data(column, kImage).isValid() && item->data(column, kImage).toInt() >= 0 &&
                  images_ != nullptr;
      if (icon) width += 16;
      if (width > 0) anything = true;
      widest = std::max(widest, width);
    }
    tree_->setColumnWidth(column, anything ? widest + 10 : 10);
  }
}

void TAdvListView::BeginUpdate() {
  if (updating_++ == 0) tree_->setUpdatesEnabled(false);
}

void TAdvListView::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0) tree_->setUpdatesEnabled(true);
}

int TAdvListView::ItemIndex() const {
  QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  return selected.isEmpty() ? -1 : FilePosition(selected.first());
}

void TAdvListView::SetItemIndex(int row) {
  if (QTreeWidgetItem* item = row >= 0 ? ItemAt(row) : nullptr) {
    tree_->setCurrentItem(item);
  } else {
    tree_->clearSelection();
  }
}

int TAdvListView::RowAt(int displayRow) const {
  QTreeWidgetItem* item = tree_->topLevelItem(displayRow);
  return item != nullptr ? FilePosition(item) : -1;
}

void TAdvListView::ClickColumn(int column) {
  if (column < 0 || column >= tree_->columnCount()) return;
  sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
  sortColumn_ = column;
  Qt::SortOrder order = sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
  tree_->sortItems(column, order);
  tree_->header()->viewport()->update();
}

void TAdvListView::SetItemHeight(int height) {
  static_cast<CellDelegate*>(tree_->itemDelegate())->itemHeight = height;
}

void TAdvListView::SetHeaderLook(int height, TColor color, const TFont& font) {
  QHeaderView* header = tree_->header();
  header->setFixedHeight(height);
  header->setFont(ToQFont(font));
  static_cast<HeaderView*>(header)->face = ToQColor(color);
}

void TAdvListView::SetPopupMenu(TPopupMenu* menu) {
  static_cast<ListWidget*>(tree_)->popup = menu;
}

}  // namespace tidewatch
