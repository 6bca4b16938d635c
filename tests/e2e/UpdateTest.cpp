// The whole main window, offscreen, updating its feeds from the demonstration
// portal on 127.0.0.1.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/ActnList.h"
#include "app/Application.h"
#include "app/Forms.h"
#include "app/Timers.h"
#include "http/acHTTP.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "shell/uMainForm.h"
#include "support/Fakes.h"
#include "support/Portal.h"
#include "widgets/AdvListView.h"
#include "widgets/Button.h"
#include "widgets/GroupBar.h"
#include "widgets/Label.h"
#include "widgets/PageControl.h"
#include "widgets/ProgressBar.h"
#include "widgets/StatusBar.h"

using namespace tidewatch;

namespace {

// Pads the number to two digits: FeedName(7) gives "db/FILE07.XML", 13 characters, which fits the
// 16-byte buffer with room for the NUL.
std::string FeedName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "db/FILE%02d.XML", n);
  return name;
}

// The network check reads this value first; tests set it rather than depend
// on the machine's interfaces.
void SetOnline(bool online) {
  // The value is built with an explicit length of 4 because both literals hold NUL bytes; without
  // the length the string would end at the first NUL, and the offline value would come out empty.
  InstallRegistryFake(
      {{{HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\RemoteAccess"},
        {{"Remote Connection", std::string(online ? "\x01\0\0\0" : "\0\0\0\0", 4)}}}});
}

// Each test gets a fresh program folder, fake message boxes that record every call instead of
// showing it, and a fake shell. The registry fake is installed in the constructor and removed in
// the destructor, so no test leaks its online state into the next.
class UpdateTest : public testing::Test {
 protected:
  UpdateTest() { SetOnline(true); }
  ~UpdateTest() override { RemoveRegistryFake(); }

  // The form has no owner; the returned pointer is its only owner, so the window is destroyed when
  // the test's variable goes out of scope.
  std::unique_ptr<TfrmMain> Start() {
    auto form = std::make_unique<TfrmMain>(nullptr);
    form->Show();
    return form;
  }

  // Plain substring search over one of the portal's request records, which the checks below read
  // as text holding quoted keys and values.
  static bool Has(const std::string& line, const std::string& text) {
    return line.find(text) != std::string::npos;
  }

  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TFakeShell shell;
};

}  // namespace

// The portal answers feed 07 with a 404, so exactly one of the fifteen feeds fails.
TEST_F(UpdateTest, F5FetchesTheFifteenFeedsAndShowsCategoryOne) {
  TDemoPortal portal({"--fail", "07:404"});
  std::string oldSeven = ReadBytes(folder / "db/FILE07.XML");
  auto form = Start();
  form->RzPageControl1->SetActivePageIndex(2);
  // Starting on category 6 makes visible the switch to category 1 that a finished update is
  // expected to make.
  form->RzGroupBar3->Groups()[0]->Items()[1]->Click();  // category 6 first
  ASSERT_EQ(form->News.CurrentTag, 6);

  std::vector<int> progress;
  std::vector<std::string> statuses;
  form->progressGetXML->OnChange = [&](TObject*) {
    progress.push_back(form->progressGetXML->Percent());
    statuses.push_back(form->RzFieldStatus_text->Caption());
  };
  form->actGetXML->Execute();

  // One value before the first feed and one after each of the fifteen, rounded: 1/15 is 6.7 and
  // gives 7, 2/15 is 13.3 and gives 13, for sixteen values in all.
  EXPECT_EQ(progress,
            (std::vector<int>{0, 7, 13, 20, 27, 33, 40, 47, 53, 60, 67, 73, 80, 87, 93, 100}));
  for (size_t n = 1; n < statuses.size(); ++n) {
    // Index 0 is the caption from before the first download and is skipped. From the seventh step
    // on, the 404 message from feed 07 is expected to stay in place while the later feeds
    // download.
    EXPECT_EQ(statuses[n], n < 7 ? "正在下载最新数据！" : "HTTP Error #404: 文件未找到") << n;
  }
  EXPECT_EQ(form->RzFieldStatus_text->Caption(), "数据文件更新完成，其中1个文件未能更新！");
  EXPECT_TRUE(boxes.Calls.empty());

  std::vector<std::string> requests = portal.Requests();
  // Requests come in feed order, so requests[n - 1] is the one for feed n.
  ASSERT_EQ(requests.size(), 15u);
  for (int n = 1; n <= 15; ++n) {
    const std::string& r = requests[n - 1];
    char target[64];
    std::snprintf(target, sizeof target, "\"http://www.rodavia.example/rss/file%02d.xml\"", n);
    EXPECT_TRUE(Has(r, "\"method\": \"GET\"")) << r;
    EXPECT_TRUE(Has(r, target)) << r;
    EXPECT_TRUE(Has(r, "\"accept\": \"text/xml\"")) << r;
    EXPECT_TRUE(Has(r, "\"pragma\": \"no-cache\"")) << r;
    EXPECT_FALSE(Has(r, "\"cookie\"")) << r;
  }

  // Feed 01 now holds the portal's answer rather than the shipped copy.
  EXPECT_NE(ReadBytes(folder / "db/FILE01.XML"),
            ReadBytes(std::string(TIDEWATCH_DATA) + "/db/FILE01.XML"));
  EXPECT_EQ(ReadBytes(folder / "db/FILE07.XML"), oldSeven);  // the failed feed keeps its copy
  EXPECT_EQ(form->News.CurrentTag, 1);
  EXPECT_EQ(form->lblKind->Caption(), "汽车要闻-热门新闻");
  EXPECT_EQ(form->RzPageControl1->ActivePageIndex(), 0);  // the panel follows to category 1
  EXPECT_EQ(form->listviewNews->ColumnCaption(1), "标题");
  EXPECT_EQ(form->listviewNews->RowCount(), 36);
  EXPECT_EQ(form->listviewNews->SubItemImage(0, 0), 0);
  EXPECT_TRUE(form->btnGetXML->Enabled());
  EXPECT_FALSE(form->panShowGetXMLProgress->Visible());
  EXPECT_EQ(Application->Cursor(), crDefault);
  EXPECT_TRUE(form->TimerBigTitle->Enabled());
}

// The panel's place is captured at 7 percent, while it is up during the first download. 230 and
// 204 are the positions the test expects for this window size.
TEST_F(UpdateTest, TheProgressPanelSitsAboveTheMiddleOfTheWindow) {
  TDemoPortal portal;
  auto form = Start();
  int left = -1, top = -1;
  form->progressGetXML->OnChange = [&](TObject*) {
    if (form->progressGetXML->Percent() == 7) {
      left = form->panShowGetXMLProgress->Left();
      top = form->panShowGetXMLProgress->Top();
      EXPECT_TRUE(form->panShowGetXMLProgress->Visible());
      EXPECT_FALSE(form->btnGetXML->Enabled());
      EXPECT_EQ(Application->Cursor(), crHourGlass);
    }
  };
  form->actGetXML->Execute();
  EXPECT_EQ(left, 230);
  EXPECT_EQ(top, 204);
}

// Port 9 gets no answer, so every transfer fails. The test expects the run to finish all fifteen
// steps, keep every feed as it was and report the failure only in the status bar.
TEST_F(UpdateTest, AnUnreachablePortalRunsThroughAllFeedsKeepsThemAndSaysSo) {
  setenv("http_proxy", "http://127.0.0.1:9", 1);  // nobody listens on the discard port
  std::vector<std::string> feeds;
  for (int n = 1; n <= 15; ++n) feeds.push_back(ReadBytes(folder / FeedName(n)));
  auto form = Start();
  form->actGetXML->Execute();
  unsetenv("http_proxy");
  EXPECT_EQ(form->RzFieldStatus_text->Caption(), "数据文件更新失败，请检查网络连接！");
  EXPECT_EQ(form->progressGetXML->Percent(), 100);
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(ReadBytes(folder / FeedName(n)), feeds[n - 1]) << n;
  EXPECT_TRUE(form->btnGetXML->Enabled());
  EXPECT_TRUE(boxes.Calls.empty());
}

// One form serves all four runs. Each portal lives for a single pass of the loop, so every fault
// is served by a portal of its own.
TEST_F(UpdateTest, ABodyCutShortOrNotXMLKeepsTheLastGoodFeedAndCountsAsFailed) {
  // A copy of the portal's data whose feed 03 is a maintenance page that is
  // no XML.
  std::filesystem::create_directories(folder / "portal/db");
  std::filesystem::copy(std::string(TIDEWATCH_DATA) + "/db", folder / "portal/db",
                        std::filesystem::copy_options::recursive);
  WriteBytes(folder / "portal/db/FILE03.XML", "<html><body>maintenance<br></body></html>");
  // The last entry serves the copied data folder, where feed 03 arrives complete but is HTML
  // rather than XML.
  const std::vector<std::string> faults[] = {
      {"--cut", "03"},    // chunked, closed before the last chunk
      {"--short", "03"},  // no length, closed half way
      {"--drop", "03"},   // a length, closed half way
      {"--data", folder / "portal"},
  };
  auto form = Start();
  const std::string old = ReadBytes(folder / "db/FILE03.XML");
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault[0]);
    TDemoPortal portal(fault);
    form->actGetXML->Execute();
    EXPECT_EQ(form->RzFieldStatus_text->Caption(), "数据文件更新完成，其中1个文件未能更新！");
    EXPECT_TRUE(ReadBytes(folder / "db/FILE03.XML") == old);
    EXPECT_TRUE(boxes.Calls.empty());
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "db")) {
    names.push_back(entry.path().filename());
  }
  // Seventeen entries mean that no temporary file from the rejected bodies is left in db.
  EXPECT_EQ(names.size(), 17u) << testing::PrintToString(names);  // 15 feeds, image/, welcome.htm
}

// The proxy makes every download fail, so the broken feed 01 written here is what the program
// reads after the update. The test expects exactly one box, the button enabled again, and the
// headlines loaded before the update left unchanged.
TEST_F(UpdateTest, AFeedOneThatDoesNotParseAfterTheUpdateLeavesTheHeadlinesAndEnablesTheButton) {
  setenv("http_proxy", "http://127.0.0.1:9", 1);
  auto form = Start();
  std::string title = form->News.Headlines[1].Title;
  WriteBytes(folder / "db/FILE01.XML", "<html><body>maintenance");
  form->actGetXML->Execute();
  unsetenv("http_proxy");
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Caption, "Rodavia - Tidewatch");
  EXPECT_TRUE(form->btnGetXML->Enabled());
  EXPECT_EQ(form->News.Headlines[1].Title, title);
}

// The fake reports offline, so the message box is expected before any request; the hidden window
// must stay hidden and in the tray.
TEST_F(UpdateTest, OfflineShowsTheMessageAndLeavesTheWindowInTheTray) {
  TDemoPortal portal;
  SetOnline(false);
  auto form = Start();
  form->Hide();
  form->News.InTray = true;
  form->actGetXML->Execute();
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, "本软件检测到您的网络未连通，请确认您已经连接到internet！");
  EXPECT_EQ(boxes.Calls[0].Caption, "提示");
  EXPECT_EQ(boxes.Calls[0].Flags, unsigned(MB_OK | MB_ICONINFORMATION));
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(form->News.InTray);
  EXPECT_TRUE(portal.Requests().empty());
}

// The check runs at every progress step, so the last step decides the result; the window must be
// visible by then and no longer marked as in the tray.
TEST_F(UpdateTest, FromTheTrayTheWindowComesBackBeforeTheDownloads) {
  TDemoPortal portal;
  auto form = Start();
  form->Hide();
  form->News.InTray = true;
  bool visibleDuringDownloads = false;
  form->progressGetXML->OnChange = [&](TObject*) { visibleDuringDownloads = form->Visible(); };
  form->actGetXML->Execute();
  EXPECT_TRUE(visibleDuringDownloads);
  EXPECT_FALSE(form->News.InTray);
}

// A delay of 0.1 s for each of the fifteen feeds gives 1.5 s in all, long enough for the clock's
// timer to fire while downloads run.
TEST_F(UpdateTest, ASecondRequestWhileDownloadingIsIgnoredAndTheWindowStaysLive) {
  TDemoPortal portal({"--slow", "0.1"});  // 1.5 s in all: the clock ticks meanwhile
  auto form = Start();
  int ticks = 0;
  form->RzClockStatus->OnChange = [&](TObject*) { ++ticks; };
  form->RzClockStatus->Now = [] { return TStatusClock::FormatNow() + " "; };
  bool picked = false;
  form->progressGetXML->OnChange = [&](TObject*) {
    // At 20 percent, after the third feed, the handler fires a second update and a category pick.
    // The flag keeps this from running twice, and the nested Execute must not add requests beyond
    // fifteen.
    if (form->progressGetXML->Percent() == 20 && !picked) {
      picked = true;
      form->actGetXML->Execute();                           // ignored
      form->RzGroupBar1->Groups()[0]->Items()[0]->Click();  // a pick goes on meanwhile
      EXPECT_EQ(form->News.CurrentTag, 9);
    }
  };
  form->actGetXML->Execute();
  EXPECT_TRUE(picked);
  EXPECT_EQ(portal.Requests().size(), 15u);
  EXPECT_GT(ticks, 0);  // the clock's timer kept running during the downloads
  EXPECT_EQ(form->News.CurrentTag, 1);
}

// Picking category 4 with its feed file deleted raises a prompt; answering Yes is expected to run
// the full fifteen-feed update and end on category 1.
TEST_F(UpdateTest, TheMissingFilePromptStartsTheUpdate) {
  TDemoPortal portal;
  std::filesystem::remove(folder / "db/FILE04.XML");
  auto form = Start();
  boxes.Answer = IDYES;
  form->RzGroupBar2->Groups()[0]->Items()[3]->Click();  // category 4
  EXPECT_EQ(portal.Requests().size(), 15u);
  EXPECT_TRUE(std::filesystem::exists(folder / "db/FILE04.XML"));
  EXPECT_EQ(form->News.CurrentTag, 1);
}

TEST_F(UpdateTest, DownloadsAndStartsLeaveTheDataFolderTidy) {
  namespace fs = std::filesystem;
  TDemoPortal portal;
  // With umask 027, a newly created file gets 0666 & ~027 = 0640, the mode the second case expects
  // for a replaced feed.
  const mode_t previousMask = umask(027);
  struct TCase {
    const char* name;
    std::function<void()> before;
    std::function<void()> after;
    // When set, the `after` check runs once right after the window is shown, before the update,
    // and again after it.
    bool atStart = false;  // `after` holds once the window is up, before any update
  };
  const TCase cases[] = {
      {"a feed spelt in lower case is replaced, not doubled",
       [&] { fs::rename(folder / "db/FILE01.XML", folder / "db/file01.xml"); },
       [&] {
         EXPECT_FALSE(fs::exists(folder / "db/FILE01.XML"));
         EXPECT_NE(ReadBytes(folder / "db/file01.xml"),
                   ReadBytes(std::string(TIDEWATCH_DATA) + "/db/FILE01.XML"));
       }},
      {"a replaced feed has the mode of a new file",
       [&] { fs::permissions(folder / "db/FILE05.XML", fs::perms::owner_read); },
       [&] {
         struct stat st {};
         ::stat((folder / "db/FILE05.XML").c_str(), &st);
         EXPECT_EQ(st.st_mode & 0777, 0640u);
       }},
      {"what a killed run left is gone",
       [&] {
         WriteBytes(folder / "db/.FILE07.XML.a1B2c3", "<rss><chan");
         WriteBytes(folder / ".ReadState.ini.x9Y8z7", "[1]\r\n");
       },
       [&] {
         EXPECT_FALSE(fs::exists(folder / "db/.FILE07.XML.a1B2c3"));
         EXPECT_FALSE(fs::exists(folder / ".ReadState.ini.x9Y8z7"));
       },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    auto form = Start();
    if (c.atStart) c.after();
    form->actGetXML->Execute();
    EXPECT_EQ(form->RzFieldStatus_text->Caption(), "数据文件更新完成！");
    c.after();
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder / "db"))
      files += entry.is_regular_file();
    // Sixteen regular files mean no feed was doubled and no temporary file was left behind.
    EXPECT_EQ(files, 16u);  // the fifteen feeds and the welcome page
  }
  umask(previousMask);
}

// Last: once the program is ending, every later wait for a transfer in this
// process returns at once.
TEST_F(UpdateTest, ClosingDuringAnUpdateSavesTheMarksAbandonsTheTransferAndStartsNoOther) {
  // Feed 02 never gets an answer, so the update hangs on the second request until the window is
  // closed.
  TDemoPortal portal({"--silent", "02"});  // feed 02 is never answered
  std::string second = ReadBytes(folder / "db/FILE02.XML");
  auto form = Start();
  Application->SetMainForm(form.get());
  // Marks one item as read so the file written on close has known contents: [2] with 4=1.
  form->News.ReadMarks.MarkRead(2, 4);
  TTimer watch(nullptr);
  watch.SetInterval(20);
  std::chrono::steady_clock::time_point closedAt;
  watch.OnTimer = [&](TObject*) {
    // Waits until the transfer for feed 02 is under way. Once the form is hidden, the visibility
    // check stops the timer from closing it a second time.
    if (portal.Requests().size() < 2 || form->Visible() == false) return;
    closedAt = std::chrono::steady_clock::now();
    form->Close();
    // The marks are expected on disk as soon as Close returns, while the transfer is still open.
    EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), "[2]\r\n4=1\r\n");
  };
  form->actGetXML->Execute();
  Application->SetMainForm(nullptr);
  form.reset();  // the abandoned transfer's worker is waited for here
  // Far inside the 30 s the transfer would otherwise wait for an answer.
  EXPECT_LT(std::chrono::steady_clock::now() - closedAt, std::chrono::seconds(2));
  // Two requests mean that no transfer for feed 03 or later was started after the close.
  EXPECT_EQ(portal.Requests().size(), 2u);
  EXPECT_EQ(ReadBytes(folder / "db/FILE02.XML"), second);
}
