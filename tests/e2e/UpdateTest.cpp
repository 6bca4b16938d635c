// The whole main window, offscreen, updating its feeds from the demonstration
// portal on 127.0.0.1.

#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>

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
#include "widgets/ProgressBar.h"
#include "widgets/StatusBar.h"

namespace {

// The network check reads this value first; tests set it rather than depend
// on the machine's interfaces.
void SetOnline(bool online) {
  InstallRegistryFake(
      {{{HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\RemoteAccess"},
        {{"Remote Connection", std::string(online ? "\x01\0\0\0" : "\0\0\0\0", 4)}}}});
}

class UpdateTest : public testing::Test {
 protected:
  UpdateTest() { SetOnline(true); }
  ~UpdateTest() override { RemoveRegistryFake(); }

  std::unique_ptr<TfrmMain> Start() {
    auto form = std::make_unique<TfrmMain>(nullptr);
    form->Show();
    return form;
  }

  static bool Has(const std::string& line, const std::string& text) {
    return line.find(text) != std::string::npos;
  }

  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TFakeShell shell;
};

}  // namespace

TEST_F(UpdateTest, F5FetchesTheFifteenFeedsAndShowsCategoryOne) {
  TDemoPortal portal({"--fail", "07:404"});
  std::string oldSeven = ReadBytes(folder / "db/FILE07.XML");
  auto form = Start();
  form->RzGroupBar3->Groups()[0]->Items()[1]->Click();  // category 6 first
  ASSERT_EQ(form->News.CurrentTag, 6);

  std::vector<int> progress;
  std::vector<std::string> statuses;
  form->progressGetXML->OnChange = [&](TObject*) {
    progress.push_back(form->progressGetXML->Percent());
    statuses.push_back(form->RzFieldStatus_text->Caption());
  };
  form->actGetXML->Execute();

  EXPECT_EQ(progress,
            (std::vector<int>{0, 7, 13, 20, 27, 33, 40, 47, 53, 60, 67, 73, 80, 87, 93, 100}));
  for (size_t n = 1; n < statuses.size(); ++n) {
    EXPECT_EQ(statuses[n], n < 7 ? "正在下载最新数据！" : "HTTP Error #404: 文件未找到") << n;
  }
  EXPECT_EQ(form->RzFieldStatus_text->Caption(), "数据文件更新完成！");
  EXPECT_TRUE(boxes.Calls.empty());

  std::vector<std::string> requests = portal.Requests();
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

  EXPECT_NE(ReadBytes(folder / "db/FILE01.XML"),
            ReadBytes(std::string(TIDEWATCH_DATA) + "/db/FILE01.XML"));
  EXPECT_EQ(ReadBytes(folder / "db/FILE07.XML"), oldSeven);  // the failed feed keeps its copy
  EXPECT_EQ(form->News.CurrentTag, 1);
  EXPECT_EQ(form->lblKind->Caption(), "汽车要闻-热门新闻");
  EXPECT_EQ(form->listviewNews->ColumnCaption(1), "标题");
  EXPECT_EQ(form->listviewNews->RowCount(), 36);
  EXPECT_EQ(form->listviewNews->SubItemImage(0, 0), 0);
  EXPECT_TRUE(form->btnGetXML->Enabled());
  EXPECT_FALSE(form->panShowGetXMLProgress->Visible());
  EXPECT_EQ(Application->Cursor(), crDefault);
  EXPECT_TRUE(form->TimerBigTitle->Enabled());
}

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

TEST_F(UpdateTest, AnUnreachablePortalStillRunsThroughAllFeeds) {
  setenv("http_proxy", "http://127.0.0.1:9", 1);  // nobody listens on the discard port
  std::string oldOne = ReadBytes(folder / "db/FILE01.XML");
  auto form = Start();
  form->actGetXML->Execute();
  unsetenv("http_proxy");
  EXPECT_EQ(form->RzFieldStatus_text->Caption(), "数据文件更新完成！");
  EXPECT_EQ(form->progressGetXML->Percent(), 100);
  EXPECT_EQ(ReadBytes(folder / "db/FILE01.XML"), oldOne);
  EXPECT_TRUE(form->btnGetXML->Enabled());
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(UpdateTest, ANewFeedOneThatDoesNotParseLeavesTheHeadlinesAndEnablesTheButton) {
  auto form = Start();
  std::string title = form->News.Headlines[1].Title;
  // Feed 01 answers with a page that is not XML.
  TDemoPortal portal({"--data", folder / "broken"});
  std::filesystem::create_directories(folder / "broken/db");
  WriteBytes(folder / "broken/db/FILE01.XML", "<html><body>maintenance");
  form->actGetXML->Execute();
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Caption, "Rodavia - Tidewatch");
  EXPECT_TRUE(form->btnGetXML->Enabled());
  EXPECT_EQ(form->News.Headlines[1].Title, title);
}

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

TEST_F(UpdateTest, ASecondRequestWhileDownloadingIsIgnoredAndTheWindowStaysLive) {
  TDemoPortal portal({"--slow", "0.1"});  // 1.5 s in all: the clock ticks meanwhile
  auto form = Start();
  int ticks = 0;
  form->RzClockStatus->OnChange = [&](TObject*) { ++ticks; };
  form->RzClockStatus->Now = [] { return TStatusClock::FormatNow() + " "; };
  bool picked = false;
  form->progressGetXML->OnChange = [&](TObject*) {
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

// Last: once the program is ending, every later wait for a transfer in this
// process returns at once.
TEST_F(UpdateTest, ClosingDuringAnUpdateSavesTheMarksAtOnceAndEndsTheUpdate) {
  // Each answer takes a second: an update that went on waiting could not
  // have replaced the last feed by the time it returns.
  TDemoPortal portal({"--slow", "1"});
  std::string lastFeed = ReadBytes(folder / "db/FILE15.XML");
  auto form = Start();
  Application->SetMainForm(form.get());
  form->News.ReadMarks.MarkRead(2, 4);
  bool closed = false;
  form->progressGetXML->OnChange = [&](TObject*) {
    if (form->progressGetXML->Percent() == 7 && !closed) {
      closed = true;
      form->Close();
      EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), "[2]\r\n4=1\r\n");
    }
  };
  form->actGetXML->Execute();
  Application->SetMainForm(nullptr);
  EXPECT_TRUE(closed);
  EXPECT_EQ(ReadBytes(folder / "db/FILE15.XML"), lastFeed);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->progressGetXML->Percent(), 100);
  EXPECT_TRUE(form->btnGetXML->Enabled());
}
