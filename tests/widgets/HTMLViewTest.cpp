/*
 * Exercises THTMLView with pages it writes into a temporary folder. Hostile picture sources and
 * links must not stall the event loop, grow memory much, or reach the shell. A web picture must
 * load in the background and be fetched once, and the context menu must be in Chinese;
 * NormalizeHtml is checked on its own. Show gauges responsiveness by counting a 100 ms timer while
 * the loop runs, and RedPixels tells whether the red test picture was drawn.
 */
#include "widgets/HTMLView.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMenu>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/Fakes.h"

using namespace tidewatch;

namespace {

namespace fs = std::filesystem;

long ResidentBytes() {
  long pages = 0, resident = 0;
  // The second field of /proc/self/statm is the resident set, counted in pages.
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// The PNG bytes come from saving a 24 by 24 red image through Qt; the temporary folder is removed
// on return, after its bytes are read.
std::string RedPng() {
  QImage red(24, 24, QImage::Format_RGB32);
  red.fill(Qt::red);
  TTempFolder folder;
  red.save(QString::fromStdString(folder / "red.png"));
  return ReadBytes(folder / "red.png");
}

// Serves a red picture to every request after a delay, on 127.0.0.1, and
// stops with the object.
class TPictureServer {
 public:
  explicit TPictureServer(std::chrono::milliseconds delay) : delay_(delay) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is 0, so the kernel picks a free port, and getsockname reads it back.
    bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    listen(listener_, 8);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TPictureServer() {
    stopping_ = true;
    // The thread is joined before the listener closes, so Serve never polls a closed descriptor.
    thread_.join();
    close(listener_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::atomic<int> Requests{0};

 private:
  void Serve() {
    const std::string body = RedPng();
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 50 ms poll timeout bounds how long Serve takes to notice stopping_.
      if (poll(&waiting, 1, 50) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      char request[4096];
      // A connection counts as a request only if some bytes arrive.
      if (recv(client, request, sizeof request, 0) > 0) ++Requests;
      // It waits in 10 ms steps so that a stopping server does not sit out the whole delay.
      for (auto end = std::chrono::steady_clock::now() + delay_;
           !stopping_ && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  std::chrono::milliseconds delay_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

class HTMLViewTest : public testing::Test {
 protected:
  HTMLViewTest() {
    fs::create_directory(folder / "pages");
    // Only pages/ is a picture folder; outside is a second temporary folder beyond it.
    view.SetPictureFolders({folder / "pages/"});
    view.Widget()->resize(400, 300);
    view.Widget()->show();
    WriteBytes(folder / "pages/red.png", RedPng());
  }

  // Shows a page of `body` and keeps the event loop running for `ms`, with
  // a 100 ms timer beside it; returns how often the timer fired.
  int Show(const std::string& body, int ms = 1000) {
    WriteBytes(folder / "pages/page.html", body);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(100);
    // With ms = 1000, a free event loop gives about 10 ticks; anything that blocks the loop lowers
    // the count.
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    view.Navigate(folder / "pages/page.html");
    QEventLoop loop;
    // The loop runs for the full time whether or not the page has finished.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return ticks;
  }

  int RedPixels() {
    QImage shot = view.Widget()->grab().toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y) {
      // Only exact pure red pixels count, matching the Qt::red fill of the test picture.
      for (int x = 0; x < shot.width(); ++x) red += shot.pixel(x, y) == qRgb(255, 0, 0);
    }
    return red;
  }

  TTempFolder folder;
  TTempFolder outside;
  TFakeShell shell;
  THTMLView view{nullptr};
};

}  // namespace

TEST_F(HTMLViewTest, HostilePicturesAndLinksNeitherBlockNorGrowNorReachTheDesktop) {
  // Opening a fifo for reading blocks until a writer appears, so a view that read one would stall.
  ASSERT_EQ(mkfifo((outside / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder / "pages/fifo.gif").c_str(), 0600), 0);
  for (const std::string& big : {outside / "big.jpg", folder / "pages/big.jpg"}) {
    std::ofstream(big).close();
    // 100 << 20 bytes is 100 MiB; resize_file makes the file without writing its data.
    fs::resize_file(big, 100 << 20);
  }
  // These links sit inside pages/ but lead to /dev/zero and to a file outside the picture folder.
  fs::create_symlink("/dev/zero", folder / "pages/zero.gif");
  fs::create_symlink(outside / "big.jpg", folder / "pages/outside.jpg");
  // A harmless page is shown first so that the memory the view needs anyway is already counted in
  // before.
  Show("<p>warm up</p><img src=red.png>");
  long before = ResidentBytes();

  std::string pictures;
  for (const std::string& src :
       {std::string("/dev/zero"), std::string("file:///dev/zero"), outside / "fifo",
        std::string("fifo.gif"), std::string("/etc/passwd"), "file://" + outside / "big.jpg",
        std::string("big.jpg"), std::string("zero.gif"), std::string("outside.jpg"),
        std::string("../../../../../../dev/zero"), std::string("data:image/png;base64,AAAA")}) {
    pictures += "<img src=\"" + src + "\">";
  }
  QElapsedTimer clock;
  clock.start();
  int ticks = Show("<p>hostile</p>" + pictures +
                   "<div style=\"background-image: url(/dev/zero)\">x</div><img src=red.png>"
                   "<a href=\"file:///etc/shadow\">1</a> <a href=\"javascript:alert(1)\">2</a> "
                   "<a href=/etc/passwd>3</a> <a href=\"data:text/html,x\">4</a>"
                   "<link rel=stylesheet href=/dev/zero>");
  EXPECT_GT(RedPixels(), 0);  // the page's own picture still shows
  EXPECT_LT(clock.elapsed(), 2000);
  // At least 8 of about 10 ticks in the one-second loop means nothing held the loop for long.
  EXPECT_GE(ticks, 8);
  // Growth must stay under 20 MiB, far below the 100 MiB files and the endless /dev/zero.
  EXPECT_LT(ResidentBytes() - before, 20L << 20);

  std::vector<std::string> links = view.Links();
  // All four anchors are reported as links; clicking each must leave the fake shell untouched.
  ASSERT_EQ(links.size(), 4u);
  for (const std::string& link : links) view.ClickLink(link);
  EXPECT_TRUE(shell.Opened.empty());
}

TEST_F(HTMLViewTest, AWebPictureIsFetchedOnceInTheBackground) {
  setenv("no_proxy", "127.0.0.1", 1);
  TPictureServer server(std::chrono::milliseconds(600));
  std::string img = "<img src=\"" + server.Url("/red.png") + "\">";

  QElapsedTimer clock;
  clock.start();
  // The 300 ms run ends before the server's 600 ms delay, so the page must appear without its
  // picture while the timer keeps ticking.
  int ticks = Show("<p>news</p>" + img + img, 300);
  EXPECT_EQ(RedPixels(), 0);  // the page shows before its picture
  EXPECT_GE(ticks, 2);
  // It keeps showing the page for up to 50 short runs, about five seconds, until the picture
  // appears.
  for (int i = 0; i < 50 && RedPixels() == 0; ++i) Show("<p>news</p>" + img + img, 100);
  EXPECT_GT(RedPixels(), 0);
  Show("<p>again</p>" + img, 100);
  EXPECT_GT(RedPixels(), 0);
  // Two tags on one page, plus a later page with the same URL, still cause only one request.
  EXPECT_EQ(server.Requests.load(), 1);
}

TEST_F(HTMLViewTest, TheContextMenuSpeaksChinese) {
  WriteBytes(folder / "pages/page.html", "<body><a href=\"http://x/\">LINK</a> text</body>");
  view.Navigate(folder / "pages/page.html");
  view.Flush();
  auto* browser = static_cast<QTextBrowser*>(view.Widget());
  // The menu is requested at the link's position, so the entries that act on links are included.
  QPoint onLink = browser->cursorRect(browser->document()->find("LINK")).center();
  std::unique_ptr<QMenu> menu(browser->createStandardContextMenu(onLink));
  QStringList texts;
  for (QAction* action : menu->actions()) {
    // Separators are skipped, and the text after a tab, the shortcut, is dropped.
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  }
  EXPECT_EQ(texts, (QStringList{QString::fromUtf8("复制(&C)"),
                                QString::fromUtf8("复制链接地址(&L)"), QString::fromUtf8("全选")}))
      << texts.join(QStringLiteral(" | ")).toStdString();
}

TEST(NormalizeHtml, QuotesValuesGivesColoursTheirHashAndTurnsPictureSeparators) {
  // Unquoted values get quotes, and bare hex colours in color or bgcolor, in any case, gain a '#'.
  // Backslashes become '/' in img src but stay in href. Single quotes become double, with inner
  // double quotes written as &quot;. Valueless attributes, closing tags, comments, text with a
  // lone '<' and an unclosed tag pass through unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"<a href=http://p/log/redirect.asp?url=http://x/a.asp?id=1&b=2 target=_blank>",
       "<a href=\"http://p/log/redirect.asp?url=http://x/a.asp?id=1&b=2\" target=\"_blank\">"},
      {"<body topmargin=0 bgcolor=CEDFE7 leftmargin=0>",
       "<body topmargin=\"0\" bgcolor=\"#CEDFE7\" leftmargin=\"0\">"},
      {"<font color=red>", "<font color=\"red\">"},
      {"<font COLOR=00ff00>", "<font COLOR=\"#00ff00\">"},
      {"<img src=db\\image/button.gif border=0>", "<img src=\"db/image/button.gif\" border=\"0\">"},
      {"<a href=a\\b>", "<a href=\"a\\b\">"},
      {"<p title='say \"hi\"'>", "<p title=\"say &quot;hi&quot;\">"},
      {"<input checked disabled>", "<input checked disabled>"},
      {"<br/>", "<br/>"},
      {"</div><!-- x=1 -->", "</div><!-- x=1 -->"},
      {"text a=b < c", "text a=b < c"},
      {"<p class=x", "<p class=x"},
  };
  for (const auto& [html, expected] : cases) EXPECT_EQ(NormalizeHtml(html), expected) << html;
}
