// The floor for the start-up figures: a bare window holding a list and a text
// browser showing Chinese text, as any reader of these feeds must, timed the
// same way: probe_floor <launch ns> [seconds to stay].

#include <QApplication>
#include <QEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "ProbeClock.h"

using namespace tidewatch;

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  int stay = argc > 2 ? std::atoi(argv[2]) : 0;
  QApplication app(argc, argv);
  QWidget window;
  window.resize(702, 590);
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QTreeWidget;
  list->setHeaderLabels({QString::fromUtf8("标题"), QString::fromUtf8("日期")});
  const char* titles[] = {"沧澜C5改款车型正式上市 售价9.98万元起",
                          "赤骥GT双门跑车百公里加速仅需4.9秒 官方宣布明年春季开启国内预订",
                          "铂峰T7四驱版本月交付 首批车主提车现场直击",
                          "本月乘用车销量出炉 紧凑型SUV继续领跑"};
  for (int i = 0; i < 36; ++i) {
    list->addTopLevelItem(new QTreeWidgetItem(
        {QString::fromUtf8(titles[i % 4]), QStringLiteral("2026-12-11 09:%1").arg(i)}));
  }
  layout->addWidget(list);
  auto* browser = new QTextBrowser;
  browser->setHtml(
      QString::fromUtf8("<p><b>欢迎使用</b></p><p>请在左边选择您关注的栏目，"
                        "或者按F5下载最新的新闻。</p>"));
  layout->addWidget(browser);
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
