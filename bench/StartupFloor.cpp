// The floor for the start-up figures: a bare window showing what the
// program's first screen shows — the heading, feed 01's titles and dates and
// its first item's page — in the same fonts, as any reader of these feeds
// must, timed the same way: probe_floor <launch ns> [seconds to stay].
// Run from a program folder; the feed is read with the toolkit's own parser.

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QStringDecoder>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QXmlStreamReader>

#include "ProbeClock.h"
#include "app/Fonts.h"

using namespace tidewatch;

namespace {
struct TFeedItem {
  QString Title, Description, Date;
};

// Rows as high as the program's, so that as many show.
class RowHeight : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
  }
};

QList<TFeedItem> ReadFeed(const QString& path) {
  QList<TFeedItem> items;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return items;
  // Declared GB2312, the feeds hold GBK too; GB18030 reads both.
  QXmlStreamReader xml(QStringDecoder("GB18030").decode(file.readAll()));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"item") {
      items.append(TFeedItem{});
    } else if (!items.isEmpty() && xml.name() == u"title") {
      items.last().Title = xml.readElementText();
    } else if (!items.isEmpty() && xml.name() == u"description") {
      items.last().Description = xml.readElementText();
    } else if (!items.isEmpty() && xml.name() == u"pubDate") {
      items.last().Date = xml.readElementText();
    }
  }
  return items;
}
}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  int stay = argc > 2 ? std::atoi(argv[2]) : 0;
  QApplication app(argc, argv);
  SetUpFonts();
  QList<TFeedItem> items = ReadFeed(QStringLiteral("db/FILE01.XML"));
  if (items.isEmpty()) {
    std::fprintf(stderr, "probe_floor: no items in db/FILE01.XML\n");
    return 1;
  }
  QWidget window;
  window.resize(702, 590);
  auto* layout = new QVBoxLayout(&window);
  auto* heading = new QLabel(QString::fromUtf8("汽车要闻-热门新闻"));
  heading->setFont(LayoutFont("黑体", 20));
  layout->addWidget(heading);
  auto* list = new QTreeWidget;
  list->header()->setFont(LayoutFont("MS Sans Serif", 11));
  list->setRootIsDecorated(false);
  list->setHeaderLabels({QString::fromUtf8("标题"), QString::fromUtf8("日期")});
  list->setColumnWidth(0, 420);
  list->setUniformRowHeights(true);
  list->setItemDelegate(new RowHeight(list));
  list->setFixedHeight(149);
  for (const TFeedItem& item : items) {
    list->addTopLevelItem(new QTreeWidgetItem({item.Title, item.Date}));
  }
  layout->addWidget(list);
  auto* browser = new QTextBrowser;
  browser->setHtml(items.first().Description);
  layout->addWidget(browser);
  auto* headline = new QLabel(QString::fromUtf8("新车、报价、买车、新闻尽在Rodavia"));
  headline->setFont(LayoutFont("黑体", 20));
  layout->addWidget(headline);
  FirstPaint probe(argv[1]);
  window.installEventFilter(&probe);
  window.show();
  QTimer::singleShot(stay * 1000 + 200, [&] {
    std::printf("rss_kib %ld\n", ResidentKiB());
    std::fflush(stdout);
    app.quit();
  });
  return app.exec();
}
