/*
 * Tests for the main window TfrmMain, each run in a temporary program folder with fake message
 * boxes and a fake shell, so no real dialog or browser opens unless a test removes the fake.
 * Building the form reads the feeds, the settings and the read-state files, writes the temporary
 * list and item page, and fills the list. Several tests start the form twice, so that the second
 * run sees what Close saved in ReadState.ini. The other tests cover start-up on shipped, empty and
 * broken data, category switching, layout limits, links and mail buttons, keys in the list, and
 * accessible names.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <filesystem>

#include "app/ActnList.h"
#include "app/Application.h"
#include "app/Menus.h"
#include "app/Timers.h"
#include "common/Portal.h"
#include "news/Catalogue.h"
#include "news/ItemPage.h"
#include "platform/codepage/CodePage.h"
#include "platform/mapi/Mapi.h"
#include "platform/win/MessageBox.h"
#include "shell/uMainForm.h"
#include "support/Fakes.h"
#include "widgets/AdvListView.h"
#include "widgets/Button.h"
#include "widgets/GroupBar.h"
#include "widgets/HTMLView.h"
#include "widgets/Image.h"
#include "widgets/Label.h"
#include "widgets/PageControl.h"
#include "widgets/Panel.h"
#include "widgets/ProgressBar.h"
#include "widgets/Splitter.h"
#include "widgets/StatusBar.h"
#include "widgets/URLLabel.h"

using namespace tidewatch;

namespace {
class MainFormTest : public testing::Test {
 protected:
  // A unique_ptr lets a test end one run by leaving a scope before it starts the next.
  std::unique_ptr<TfrmMain> Start() { return std::make_unique<TfrmMain>(nullptr); }

  // Searches the items of the three category group bars for the given tag and returns the first
  // match, or nullptr if none has it.
  TGroupItem* ItemOf(TfrmMain& form, int tag) {
    for (TGroupBar* bar : {form.RzGroupBar1, form.RzGroupBar2, form.RzGroupBar3}) {
      for (TGroup* group : bar->Groups()) {
        for (TGroupItem* item : group->Items()) {
          if (item->Tag() == tag) return item;
        }
      }
    }
    return nullptr;
  }

  // Paths are built with folder / "name", and the tests compare them directly with the form's
  // paths and the shell's recorded addresses.
  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TFakeShell shell;
};
}  // namespace

TEST_F(MainFormTest, StartsOnTheShippedDataWithTheFirstList) {
  auto form = Start();
  EXPECT_TRUE(boxes.Calls.empty());
  EXPECT_EQ(form->Caption(), "Rodavia - Tidewatch");
  EXPECT_EQ(form->RzFieldStatus_text->Caption(), "感谢使用Rodavia - Tidewatch");
  EXPECT_EQ(form->lblKind->Caption(), "汽车要闻-热门新闻");
  EXPECT_TRUE(form->listviewNews->Enabled());
  EXPECT_EQ(form->News.CurrentTag, 1);
  EXPECT_EQ(form->News.SettingsPath, folder / "tidewatch.ini");
  EXPECT_EQ(form->News.Headlines[0].Link, "http://www.rodavia.example");
  EXPECT_FALSE(form->News.Headlines[1].Title.empty());
  EXPECT_TRUE(form->TimerBigTitle->Enabled());
  // Without a settings file, the headline timer runs every 5000 ms.
  EXPECT_EQ(form->TimerBigTitle->Interval(), 5000);
  EXPECT_TRUE(form->imageBigTitleRD->Visible());

  std::string list = ReadBytes(folder / "tempNewsList.csv");
  // The list file is GBK: ";标题;日期;" takes 1 + 4 + 1 + 4 + 1 = 11 bytes, and "\r\n" brings it to
  // 13. The header starts with an empty field.
  EXPECT_EQ(list.substr(0, 13), Gbk(";标题;日期;") + "\r\n");
  EXPECT_EQ(form->listviewNews->RowCount(), 36);
  // The last two digits are the 1-based row: the first row's news file and the 36th row's link
  // file both exist.
  EXPECT_TRUE(std::filesystem::exists(folder / "news/news000101.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "news/link000136.txt"));
  EXPECT_EQ(form->htmlviewMain->LocationURL(), folder / "tempContent.html");
}

TEST_F(MainFormTest, StartsQuietlyWithAnEmptyDataFolder) {
  // Every category's feed file is removed before the form starts.
  for (const TCategory& category : Categories()) {
    std::filesystem::remove(FeedFilePath(category.Tag, folder.Path()));
  }
  auto form = Start();
  // With no feeds there is no message box, and the list, the headline timer and its image are all
  // turned off.
  EXPECT_TRUE(boxes.Calls.empty());
  EXPECT_FALSE(form->listviewNews->Enabled());
  EXPECT_EQ(form->listviewNews->RowCount(), 0);
  EXPECT_FALSE(form->TimerBigTitle->Enabled());
  EXPECT_FALSE(form->imageBigTitleRD->Visible());
  EXPECT_EQ(form->lblBigTitle->Caption(), "新车、报价、买车、新闻尽在Rodavia");
  EXPECT_EQ(form->htmlviewMain->LocationURL(), folder / "db/welcome.htm");
}

TEST_F(MainFormTest, TheSettingsFileSetsTheHeadlineInterval) {
  struct Case {
    std::string file;
    int interval;
  };
  // Decimal and "0x" hex values are both read. "2s" and a key in another section fall back to
  // 5000, while an explicit 0 is kept.
  const Case cases[] = {
      {"[BigTitle]\r\nTimer=2000\r\n", 2000}, {"[BigTitle]\r\nTimer=0x7D0\r\n", 2000},
      {"[BigTitle]\r\nTimer=2s\r\n", 5000},   {"[Other]\r\nTimer=100\r\n", 5000},
      {"[BigTitle]\r\nTimer=0\r\n", 0},
  };
  for (const Case& c : cases) {
    // Each case overwrites the settings file and builds a new form, which is destroyed at the end
    // of the statement.
    WriteBytes(folder / "tidewatch.ini", c.file);
    EXPECT_EQ(Start()->TimerBigTitle->Interval(), c.interval) << c.file;
  }
}

TEST_F(MainFormTest, ABrokenFeedOneAtStartSkipsTheRestOfTheStart) {
  // A truncated feed 1 fails to parse at start-up.
  WriteBytes(folder / "db/FILE01.XML", "<rss><channel>");
  WriteBytes(folder / "ReadState.ini", "[1]\r\n0=1\r\n");
  WriteBytes(folder / "tidewatch.ini", "[BigTitle]\r\nTimer=2000\r\n");
  auto form = Start();
  // Only one box shows, and the rest of start-up is skipped: the 2000 ms setting and the saved
  // read mark are not loaded, and the list stays disabled.
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Caption, "Rodavia - Tidewatch");
  EXPECT_EQ(form->TimerBigTitle->Interval(), 5000);
  EXPECT_FALSE(form->News.ReadMarks.IsRead(1, 0));
  EXPECT_FALSE(form->listviewNews->Enabled());
  // Marks of this run are still saved, and those already saved stay.
  form->News.ReadMarks.MarkRead(2, 1);
  form->Close();
  EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), "[1]\r\n0=1\r\n[2]\r\n1=1\r\n");
}

TEST_F(MainFormTest, EveryCategoryItemBuildsItsListAndNamesIt) {
  auto form = Start();
  for (const TCategory& category : Categories()) {
    TGroupItem* item = ItemOf(*form, category.Tag);
    ASSERT_NE(item, nullptr) << category.Tag;
    EXPECT_EQ(item->Caption(), category.ItemCaption);
    EXPECT_EQ(item->Group()->Caption(), category.GroupCaption);
    item->Click();
    EXPECT_EQ(form->News.CurrentTag, category.Tag);
    EXPECT_EQ(form->lblKind->Caption(), KindLabel(category));
  }
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(MainFormTest, RowsClickedAreReadAfterTheNextStart) {
  {
    auto form = Start();
    for (int row : {0, 3}) {
      form->listviewNews->SetItemIndex(row);
      form->listviewNews->Click();
    }
    // Show comes first, so Close has a visible window to hide and save from.
    form->Show();
    form->Close();
    EXPECT_FALSE(form->Visible());
  }
  // Rows 0 and 3 of category 1 are saved under section [1].
  EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), "[1]\r\n0=1\r\n3=1\r\n");
  auto form = Start();
  // Column 0's sub-item image is 1 for a read row and 0 for an unread one.
  EXPECT_EQ(form->listviewNews->SubItemImage(0, 0), 1);
  EXPECT_EQ(form->listviewNews->SubItemImage(1, 0), 0);
  EXPECT_EQ(form->listviewNews->SubItemImage(3, 0), 1);
  TBrush brush;
  TFont font;
  // A read row is painted navy.
  form->listviewNews->PrepareCell(3, 0, false, brush, font);
  EXPECT_EQ(font.Color, clNavy);
}

TEST_F(MainFormTest, AReadStateFileThatCannotBeWrittenKeepsTheWindowOpen) {
  auto form = Start();
  form->Show();
  form->News.ReadMarks.MarkRead(1, 2);
  // A directory at the file's path makes the save fail.
  std::filesystem::create_directory(folder / "ReadState.ini");
  form->Close();
  // When the save fails, the window stays visible and one box names the full path.
  EXPECT_TRUE(form->Visible());
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, "Unable to write to " + folder / "ReadState.ini" + ".");
  std::filesystem::remove(folder / "ReadState.ini");
  // Once the directory is gone, a second Close saves the mark and hides the window.
  form->Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), "[1]\r\n2=1\r\n");
}

TEST_F(MainFormTest, HelpOpensTheWorkingFoldersHelpText) {
  auto form = Start();
  // The working folder is moved away from the program folder, so the test shows that help.txt is
  // looked up in the working folder.
  TTempFolder elsewhere;
  std::filesystem::current_path(elsewhere.Path());
  form->actHelp->Execute();
  // The working folder is restored before any assertion, so a failure cannot leave later tests in
  // the wrong folder.
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(shell.Opened, std::vector<std::string>{elsewhere / "help.txt"});
  EXPECT_TRUE(boxes.Calls.empty());

  // When the shell refuses, one prompt box explains that the file could not be opened.
  shell.Accept = false;
  form->actHelp->Execute();
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, "无法打开帮助文件help.txt，请安装文本查看器。");
  EXPECT_EQ(boxes.Calls[0].Caption, "提示");
}

TEST_F(MainFormTest, TheHelpTextIsShippedInUTF8) {
  std::string text = ReadBytes(std::string(TIDEWATCH_DATA) + "/help.txt");
  // The text must come back unchanged from a UTF-8 round trip, which holds only if it is valid
  // UTF-8.
  EXPECT_TRUE(QString::fromUtf8(text).toUtf8().toStdString() == text);
  EXPECT_NE(text.find("使用帮助"), std::string::npos);
}

TEST_F(MainFormTest, TheWindowHasItsLayoutSizes) {
  auto form = Start();
  EXPECT_EQ(form->Width(), 702);
  EXPECT_EQ(form->Height(), 590);
  // The outer size is 8 pixels wider and 27 taller than the client area.
  EXPECT_EQ(form->ClientWidth(), 694);
  EXPECT_EQ(form->ClientHeight(), 563);
  EXPECT_EQ(form->RzSplitter1->Width(), 510);
  EXPECT_EQ(form->RzSplitter1->Height(), 454);
  EXPECT_EQ(form->RzSplitter1->Position(), 175);
  EXPECT_EQ(form->btnHome->Left(), 620);
  EXPECT_FALSE(form->panShowGetXMLProgress->Visible());
}

TEST_F(MainFormTest, TheSplitterKeepsItsLimitsAndItsHotSpotGoesAndComesBack) {
  auto form = Start();
  TSplitter& splitter = *form->RzSplitter1;
  splitter.DragTo(400);
  // The lower pane keeps at least 200 and the bar is 7 wide, so the largest position is 454 - 7 -
  // 200 = 247.
  EXPECT_EQ(splitter.Position(), 454 - 7 - 200);  // the lower pane keeps 200
  EXPECT_EQ(splitter.LowerPane()->Height(), 200);
  splitter.DragTo(10);
  // A drag to 10 stops at the smallest position, 60.
  EXPECT_EQ(splitter.Position(), 60);
  splitter.DragTo(120);
  // The first hot-spot click collapses to 60, and the second returns to the last dragged position,
  // 120.
  splitter.HotSpotClick();
  EXPECT_EQ(splitter.Position(), 60);
  splitter.HotSpotClick();
  EXPECT_EQ(splitter.Position(), 120);
}

TEST_F(MainFormTest, TheClockRepaintsOnlyWhenItsTextChanges) {
  auto form = Start();
  TStatusClock& clock = *form->RzClockStatus;
  // now is static so the lambda can read it without a capture.
  static std::string now;
  clock.Now = [] { return now; };
  int changes = 0;
  clock.OnChange = [&](TObject*) { ++changes; };
  // The second tick shows the same text as the first, so only two of the three ticks raise
  // OnChange.
  for (const char* moment : {"2026-12-12 07:00:00", "2026-12-12 07:00:00", "2026-12-12 07:00:01"}) {
    now = moment;
    clock.Tick();
  }
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(clock.Caption(), "2026-12-12 07:00:01");
}

TEST_F(MainFormTest, ShortcutsWorkWithTheFocusInTheList) {
  auto form = Start();
  int updates = 0;
  // Replacing OnExecute makes F5 count updates without fetching anything.
  form->actGetXML->OnExecute = [&](TObject*) { ++updates; };
  form->Show();
  form->Widget()->activateWindow();
  // The shortcuts are checked only once the window is really active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  EXPECT_TRUE(form->listviewNews->Focused());  // reading starts in the list
  QTest::keyClick(form->listviewNews->Widget(), Qt::Key_F5);
  // F1 opens help.txt from the working folder, which is the program folder here.
  QTest::keyClick(form->listviewNews->Widget(), Qt::Key_F1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(shell.Opened, std::vector<std::string>{folder / "help.txt"});
}

TEST_F(MainFormTest, TheMenusOfferTheirCommands) {
  auto form = Start();
  std::vector<std::string> list;
  for (TComponent* c : form->popmenuListview->Components()) {
    list.push_back(static_cast<TMenuItem*>(c)->Caption());
  }
  // The list's popup menu holds exactly update and help, in that order.
  EXPECT_EQ(list, (std::vector<std::string>{"更新(&U)", "帮助(&H)"}));
  // mnuMax reads as restore and is the default item, and mnuMIn is disabled.
  EXPECT_EQ(form->mnuMax->Caption(), "还原(&R)");
  EXPECT_TRUE(form->mnuMax->Default());
  EXPECT_FALSE(form->mnuMIn->Enabled());
  EXPECT_EQ(form->mnuGetxml->Caption(), "更新(&U)");
  EXPECT_EQ(form->E1->Caption(), "退出(&E)");
  EXPECT_EQ(form->btnGetXML->Caption(), "更新(&U)");
}

TEST_F(MainFormTest, BannersAndButtonsOpenThePortalThroughTheClickThrough) {
  auto form = Start();
  const std::string prefix = "http://www.rodavia.example/log/redirect.asp?url=";
  struct Case {
    TControl* control;
    std::string target;
  };
  // Each banner or button opens its site through the click-through prefix, with a trailing slash.
  const Case cases[] = {
      {form->Image5, prefix + "http://www.rodavia.example/"},
      {form->btnHome, prefix + "http://www.rodavia.example/"},
      {form->Image1, prefix + HomeSiteURL() + "/"},
      {form->Image2, prefix + MallSiteURL() + "/"},
      {form->Image3, prefix + NewsSiteURL() + "/"},
      {form->Image4, prefix + ForumSiteURL() + "/"},
      {form->Image7, prefix + MallSiteURL() + "/"},
      {form->Image8, prefix + MallSiteURL() + "/"},  // although its hint names the home site
  };
  for (const Case& c : cases) {
    // Opened is cleared each time, so each check sees the address from one click only.
    shell.Opened.clear();
    c.control->Click();
    EXPECT_EQ(shell.Opened, std::vector<std::string>{c.target}) << c.control->Name();
  }
  EXPECT_EQ(form->Image8->Hint(), HomeSiteURL() + "\r\n新车、报价、买车、新闻尽在Rodavia");
}

TEST_F(MainFormTest, AShellThatRefusesAnAddressChangesNothing) {
  auto form = Start();
  // A refusing shell still receives the address once, and the form shows no box and does not
  // retry.
  shell.Accept = false;
  form->Image2->Click();
  EXPECT_EQ(shell.Opened.size(), 1u);
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(MainFormTest, CarModelLinksGoToTheMallWithTheirQueriesUnencoded) {
  auto form = Start();
  // RzURLLabel is an array of car model links.
  TURLLabel& first = *form->RzURLLabel[0];
  EXPECT_EQ(first.Caption(), "凯越1.8");
  // The query's "&" characters are passed through as they are after the click-through prefix.
  EXPECT_EQ(first.URL(), "http://www.rodavia.example/log/redirect.asp?url=" + MallSiteURL() +
                             "/cartype.asp?Series=928&brand=143&cartype_id=1646");
  EXPECT_EQ(first.Hint(), "更多车型数据，请访问" + MallSiteURL() + "/");
  // The caption of label 4 keeps its trailing space.
  EXPECT_EQ(form->RzURLLabel[4]->Caption(), "奥迪A6 2.4 ");
  EXPECT_EQ(form->RzURLLabel[15]->Caption(), "奔驰E240");
  first.Click();
  EXPECT_EQ(shell.Opened, std::vector<std::string>{first.URL()});
  // A click marks only the clicked label as visited.
  EXPECT_TRUE(first.Visited());
  EXPECT_FALSE(form->RzURLLabel[1]->Visited());
}

TEST_F(MainFormTest, TheMailButtonsOpenTheComposerWithTheirRecipientsAndSubjects) {
  // The fake mail layer is made before the form so the form uses it from the start.
  TFakeMAPI mapi;
  auto form = Start();
  form->btnFeedback->Click();
  form->btnShare->Click();
  ASSERT_EQ(mapi.Sent.size(), 2u);
  EXPECT_EQ(mapi.Sent[0].Subject, "Rodavia-Tidewatch v.98软件使用意见和反馈");
  // Feedback goes to one SMTP recipient with the "1:" prefix, sharing has no recipient, and both
  // bodies are empty.
  EXPECT_EQ(mapi.Sent[0].Recipients, std::vector<std::string>{"1:SMTP:" + FeedbackMailbox()});
  EXPECT_EQ(mapi.Sent[1].Subject, "一个不错的汽车信息浏览软件");
  EXPECT_TRUE(mapi.Sent[1].Recipients.empty());
  EXPECT_EQ(mapi.Sent[0].Text + mapi.Sent[1].Text, "");
  // Cancelled in the mail program, or no mail program: nothing shows.
  mapi.SendResult = MAPI_USER_ABORT;
  form->btnFeedback->Click();
  mapi.SendResult = MAPI_E_FAILURE;
  form->btnShare->Click();
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, "MAPI: General Failure. ErrorCode = 2.");
}

TEST_F(MainFormTest, WithoutAMailProgramTheFeedbackButtonShowsNothing) {
  // Built with false, the fake has no mail program: the feedback click makes no mail call and
  // shows no box.
  TFakeMAPI mapi(false);
  auto form = Start();
  form->btnFeedback->Click();
  EXPECT_TRUE(mapi.Calls.empty());
  EXPECT_TRUE(boxes.Calls.empty());
}

namespace {
// A GBK feed of items with a title and a date each.
void WriteFeed(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& items,
               const std::string& extra = "") {
  // Each item's link and its escaped paragraph description come from its title, extra is added
  // inside every item, and the whole feed is written in the ANSI code page.
  std::string feed = "<?xml version=\"1.0\" encoding=\"gb2312\"?><rss><channel><title>t</title>";
  for (const auto& [title, date] : items) {
    feed += "<item><title>" + title + "</title><link>http://portal/" + title +
            "</link><description>&lt;p&gt;" + title + "&lt;/p&gt;</description><pubDate>" + date +
            "</pubDate>" + extra + "</item>";
  }
  WriteBytes(path, ToAnsi(feed + "</channel></rss>"));
}

std::vector<std::string> Columns(const TAdvListView& list) {
  std::vector<std::string> captions;
  for (int c = 0; c < list.ColumnCount(); ++c) captions.push_back(list.ColumnCaption(c));
  return captions;
}
}  // namespace

TEST_F(MainFormTest, TheListShowsEachLayoutsColumnsAndOnlyThose) {
  auto form = Start();
  // Feeds written after Start are read when their category item is clicked.
  WriteFeed(folder / "db/FILE06.XML", {{"a", "d"}},
            "<jxsprice>1</jxsprice><jxs>2</jxs><jxsarea>3</jxsarea>");
  WriteFeed(folder / "db/FILE01.XML", {{"新车上市", "12-11"}, {"左;右", "昨天"}});
  TAdvListView& list = *form->listviewNews;
  // Category 6's feed carries extra fields, so its layout has price, dealer and area columns.
  ItemOf(*form, 6)->Click();
  EXPECT_EQ(Columns(list),
            (std::vector<std::string>{"", "车型", "价格", "经销商", "地区", "日期", ""}));
  ItemOf(*form, 1)->Click();
  // A ";" in a title splits its row into one more field, and the list into one more column.
  EXPECT_EQ(Columns(list), (std::vector<std::string>{"", "标题", "日期", "", ""}));
  EXPECT_TRUE(list.Enabled());
  EXPECT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.CellText(0, 1), "新车上市");
  // "左;右" becomes two fields, so row 1's date column shows "右".
  EXPECT_EQ(list.CellText(1, 2), "右");
  // Row 0 has no field there, so the extra column holds 35 spaces.
  EXPECT_EQ(list.CellText(0, 3), std::string(35, ' '));
  EXPECT_EQ(list.ItemIndex(), 0);
  EXPECT_EQ(list.ColumnWidth(0), 10);  // the empty column
  EXPECT_GT(list.ColumnWidth(1), list.ColumnWidth(0));
  EXPECT_EQ(form->htmlviewMain->LocationURL(), folder / "tempContent.html");
}

TEST_F(MainFormTest, TheItemViewOffersTheButtonWithItsWholeClickThroughAddress) {
  auto form = Start();
  // An empty body with a link gives a page whose only link is the button.
  ShowItemPage(form->News, "", "http://x/a.asp?id=1&b=2");
  // Flush makes the view load the page before its links are read.
  form->htmlviewMain->Flush();
  std::vector<std::string> links = form->htmlviewMain->Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], ClickThroughPrefix() + "http://x/a.asp?id=1&b=2");
  form->htmlviewMain->ClickLink(links[0]);
  EXPECT_EQ(shell.Opened, links);
  // A hostile link stays inside the one address.
  ShowItemPage(form->News, "", "x\"><a href=file:///etc/shadow>");
  form->htmlviewMain->Flush();
  // A quote, "<", ">" and a space are percent-encoded, while "=", ":" and "/" are left as they
  // are, so the value stays one attribute.
  EXPECT_EQ(
      form->htmlviewMain->Links(),
      std::vector<std::string>{ClickThroughPrefix() + "x%22%3E%3Ca%20href=file:///etc/shadow%3E"});
}

TEST_F(MainFormTest, AfterSortingARowKeepsItsItem) {
  WriteFeed(folder / "db/FILE01.XML", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  auto form = Start();
  TAdvListView& list = *form->listviewNews;
  // The first click sorts ascending and the second descending.
  list.ClickColumn(1);
  list.ClickColumn(1);  // descending: c, b, a
  // Display row 0 now holds item 2, which is "c".
  ASSERT_EQ(list.RowAt(0), 2);
  list.SetItemIndex(list.RowAt(0));
  list.Click();
  // The page is written in the ANSI code page, and it holds c's paragraph, so the item's own row
  // was read.
  EXPECT_NE(FromAnsi(ReadBytes(folder / "tempContent.html")).find("\r\n<p>c</p>\r\n"),
            std::string::npos);
  // The mark and the icon go to item 2, not to display row 0.
  EXPECT_TRUE(form->News.ReadMarks.IsRead(1, 2));
  EXPECT_EQ(list.SubItemImage(2, 0), 1);
  EXPECT_FALSE(form->News.ReadMarks.IsRead(1, 0));
}

namespace {
// What reading a row leaves behind: the item page and the row's mark.
struct TReading {
  int row;
  std::string page;
  bool marked;
  int icon;
};

// The folder is joined by plain concatenation, so the path passed in must end with a separator.
// The read mark is checked in category 1.
TReading Reading(TfrmMain& form, const std::string& folder) {
  int row = form.listviewNews->ItemIndex();
  return {row, ReadBytes(folder + "tempContent.html"), form.News.ReadMarks.IsRead(1, row),
          form.listviewNews->SubItemImage(row, 0)};
}
}  // namespace

TEST_F(MainFormTest, KeysThatMoveTheSelectionReadTheRowAsAClickDoes) {
  struct Case {
    std::vector<Qt::Key> keys;
    int row;
  };
  // End lands on 35, the last of 36 rows, and PageDown from row 0 lands on row 8.
  const Case cases[] = {
      {{Qt::Key_Down}, 1},     {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 1},
      {{Qt::Key_End}, 35},     {{Qt::Key_End, Qt::Key_Home}, 0},
      {{Qt::Key_PageDown}, 8},
  };
  for (const Case& c : cases) {
    // Each case starts with no saved marks.
    std::filesystem::remove(folder / "ReadState.ini");
    TReading byKeys, byClick;
    {
      auto form = Start();
      for (Qt::Key key : c.keys) QTest::keyClick(form->listviewNews->Widget(), key);
      // The reading is taken before the second form's click writes tempContent.html again.
      byKeys = Reading(*form, folder.Path());
    }
    {
      auto form = Start();
      form->listviewNews->SetItemIndex(c.row);
      form->listviewNews->Click();
      byClick = Reading(*form, folder.Path());
    }
    EXPECT_EQ(byKeys.row, c.row);
    EXPECT_EQ(byKeys.page, byClick.page) << c.row;
    EXPECT_TRUE(byKeys.marked) << c.row;
    EXPECT_EQ(byKeys.icon, 1) << c.row;
  }
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(MainFormTest, EnterOpensTheRowOnThePortalAndSpacePagesTheItemView) {
  auto form = Start();
  form->Show();
  // Enter on row 3 reads that row's link file, whose name ends in 04.
  WriteBytes(folder / "news/link000104.txt", "http://portal/a.asp?id=4\r\n");
  form->listviewNews->SetItemIndex(3);
  QTest::keyClick(form->listviewNews->Widget(), Qt::Key_Return);
  EXPECT_EQ(shell.Opened,
            std::vector<std::string>{ClickThroughPrefix() + "http://portal/a.asp?id=4"});

  std::string tall;
  // 200 lines make the page tall enough to scroll.
  for (int i = 0; i < 200; ++i) tall += "line<br>";
  ShowItemPage(form->News, tall, "");
  form->htmlviewMain->Flush();
  // Space goes to the list but scrolls the item view.
  QTest::keyClick(form->listviewNews->Widget(), Qt::Key_Space);
  EXPECT_GT(form->htmlviewMain->ScrollPosition(), 0);
  EXPECT_EQ(form->listviewNews->ItemIndex(), 3);  // Space reads on, it does not select
}

TEST_F(MainFormTest, TheDateColumnStaysInSightInEveryLayout) {
  auto form = Start();
  TAdvListView& list = *form->listviewNews;
  for (int tag : {1, 6, 9}) {
    ItemOf(*form, tag)->Click();
    // right adds up the widths of the columns up to and including the date column.
    int dateColumn = -1, right = 0;
    for (int c = 0; c < list.ColumnCount(); ++c) {
      right += list.ColumnWidth(c);
      if (list.ColumnCaption(c) == "日期") {
        dateColumn = c;
        break;
      }
    }
    ASSERT_GE(dateColumn, 0) << tag;
    // For tags 1, 6 and 9, that sum must fit within the list's visible width.
    EXPECT_LE(right, list.VisibleWidth()) << tag;
    // The date shows whole; a cut cell offers its whole text as a hint.
    for (int r = 0; r < list.RowCount(); ++r) {
      // A date cell never needs a hint, and a title cell's hint, when there is one, is its whole
      // text.
      EXPECT_EQ(list.CellHint(r, dateColumn), "") << tag << " " << r;
      std::string hint = list.CellHint(r, 1);
      if (!hint.empty()) {
        EXPECT_EQ(hint, list.CellText(r, 1));
      }
    }
  }
  // The widest titles of the news list are cut.
  ItemOf(*form, 1)->Click();
  bool cut = false;
  for (int r = 0; r < list.RowCount(); ++r) cut = cut || !list.CellHint(r, 1).empty();
  EXPECT_TRUE(cut);
}

TEST_F(MainFormTest, TheWindowCannotBeMadeSoSmallThatItLosesItsPanes) {
  auto form = Start();
  form->Show();
  // The asked-for size is below the window's minimum.
  form->SetBounds(form->Left(), form->Top(), 402, 302);
  form->FrameResized();
  // The minimum client size is 484 by 376, plus the 8 and 27 pixel frame.
  EXPECT_EQ(form->Width(), 484 + 8);
  EXPECT_EQ(form->Height(), 376 + 8 + 19);
  // At the smallest size, the lower pane keeps 200 and the upper pane shrinks to its 60 limit.
  EXPECT_EQ(form->RzSplitter1->LowerPane()->Height(), 200);
  EXPECT_EQ(form->RzSplitter1->UpperPane()->Height(), 60);
  QWidget* headline = form->lblBigTitle->Widget();
  QRect shown(headline->mapTo(form->Widget(), QPoint(0, 0)), headline->size());
  // The headline stays inside the window and stays more than 200 pixels wide.
  EXPECT_TRUE(form->Widget()->rect().contains(shown));
  EXPECT_GT(headline->width(), 200);
  // Made larger again, the bar is back where it was.
  form->SetBounds(form->Left(), form->Top(), 702, 590);
  form->FrameResized();
  EXPECT_EQ(form->RzSplitter1->Position(), 175);
}

TEST_F(MainFormTest, TheHeadlineHoldsStillUnderThePointerAndShowsACutTitleWhole) {
  auto form = Start();
  // The pick is fixed, so the tick's title can be predicted.
  form->News.PickHeadline = [] { return 5; };
  form->lblBigTitle->SetCaption("x");
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(form->lblBigTitle->Widget(), &enter);
  // While the pointer is over the headline, a timer tick leaves the caption as it is.
  form->TimerBigTitle->OnTimer(form->TimerBigTitle);
  EXPECT_EQ(form->lblBigTitle->Caption(), "x");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(form->lblBigTitle->Widget(), &leave);
  form->TimerBigTitle->OnTimer(form->TimerBigTitle);
  EXPECT_EQ(form->lblBigTitle->Caption(), form->News.Headlines[5].Title);

  // A caption that fits shows the fixed hint, and a cut one shows its whole text.
  EXPECT_EQ(form->lblBigTitle->ShownHint(), "汽车要闻");
  const std::string longTitle = "新车上市新车上市新车上市新车上市新车上市新车上市新车上市";
  form->lblBigTitle->SetCaption(longTitle);
  EXPECT_TRUE(form->lblBigTitle->CaptionCut());
  EXPECT_EQ(form->lblBigTitle->ShownHint(), longTitle);
}

TEST_F(MainFormTest, TheCategoryPanelShowsTheTabOfTheCategoryListed) {
  auto form = Start();
  for (auto [tag, page] : {std::pair{9, 3}, std::pair{6, 2}, std::pair{1, 0}, std::pair{13, 0}}) {
    // Tab 1 is made active before each call, so a move to tab 0 can be seen.
    form->RzPageControl1->SetActivePageIndex(1);
    // Tags 9 and 6 choose tabs 3 and 2, while 1 and 13 choose tab 0.
    form->ShowCategory(tag);
    EXPECT_EQ(form->RzPageControl1->ActivePageIndex(), page) << tag;
  }
}

TEST_F(MainFormTest, AMissingFeedDeclinedLeavesTheWelcomePage) {
  auto form = Start();
  std::filesystem::remove(folder / "db/FILE02.XML");
  // IDNO declines the box shown for the missing feed 2.
  boxes.Answer = IDNO;
  ItemOf(*form, 2)->Click();
  // After the box is declined, the welcome page and the empty list stay.
  EXPECT_EQ(form->htmlviewMain->LocationURL(), folder / "db/welcome.htm");
  EXPECT_EQ(form->listviewNews->RowCount(), 0);
}

TEST_F(MainFormTest, MessageBoxesAndTheAboutBoxStayWithTheMainWindow) {
  auto form = Start();
  form->Show();
  // Removing the fake handler makes MessageBox show a real dialog.
  SetMessageBoxHandler({});
  QRect window = form->Widget()->geometry();
  struct TSeen {
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
    QRect frame;
    Qt::WindowFlags flags;
  };
  // see runs from the zero-delay timer, inside the box's modal loop, records the active modal
  // widget and closes it.
  auto see = [](TSeen& seen) {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    seen = {box->parentWidget(), box->windowHandle()->transientParent(), box->frameGeometry(),
            box->windowFlags()};
    box->close();
  };
  TSeen message, about;
  QTimer::singleShot(0, [&] { see(message); });
  MessageBox("请您先选择左边列表中您所关注的栏目,谢谢!!", "Rodavia-Tidewatch", MB_OK);
  QTimer::singleShot(0, [&] { see(about); });
  form->btnAbout->Click();

  EXPECT_EQ(message.parent, form->Widget());
  // The message box's parent is the main window, and it has no minimize or maximize buttons.
  EXPECT_FALSE(message.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // The about box's transient parent is the main window, and both boxes are centred on it within 2
  // pixels.
  EXPECT_EQ(about.transientParent, form->Widget()->windowHandle());
  for (const TSeen& seen : {message, about}) {
    EXPECT_LE((seen.frame.center() - window.center()).manhattanLength(), 2);
  }
}

// Every listed control, each category item (15 across the bars) and each page tab (4) needs a name
// holding a CJK unified ideograph and a real role.
TEST_F(MainFormTest, EveryControlAUserCanReachIsAnnouncedInChinese) {
  auto form = Start();
  std::vector<TControl*> controls = {form->listviewNews,    form->htmlviewMain, form->lblBigTitle,
                                     form->imageBigTitleRD, form->btnGetXML,    form->btnHelp,
                                     form->btnShare,        form->btnFeedback,  form->btnAbout,
                                     form->btnHome,         form->Image1,       form->Image2,
                                     form->Image3,          form->Image4,       form->Image5,
                                     form->Image7,          form->Image8,       form->RzGroupBar4};
  for (TGroupBar* bar : form->CategoryBars) controls.push_back(bar);
  for (TURLLabel* label : form->RzURLLabel) controls.push_back(label);
  std::vector<QAccessibleInterface*> announced;
  for (TControl* control : controls) {
    announced.push_back(QAccessible::queryAccessibleInterface(control->Widget()));
  }
  int items = 0;
  for (TGroupBar* bar : form->CategoryBars) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar->Widget());
    for (int i = 0; i < list->childCount(); ++i, ++items) announced.push_back(list->child(i));
  }
  EXPECT_EQ(items, 15);
  QAccessibleInterface* pages =
      QAccessible::queryAccessibleInterface(form->RzPageControl1->Widget());
  int tabs = 0;
  for (int c = 0; c < pages->childCount(); ++c) {
    QAccessibleInterface* bar = pages->child(c);
    if (bar->role() != QAccessible::PageTabList) continue;
    for (int i = 0; i < bar->childCount(); ++i) {
      // The bar's scroll buttons are never shown.
      if (bar->child(i)->role() != QAccessible::PageTab) continue;
      announced.push_back(bar->child(i));
      ++tabs;
    }
  }
  EXPECT_EQ(tabs, 4);

  for (QAccessibleInterface* a : announced) {
    ASSERT_NE(a, nullptr);
    QString name = a->text(QAccessible::Name);
    bool chinese = std::any_of(name.begin(), name.end(), [](QChar c) {
      // The range 0x4E00 to 0x9FFF is the CJK Unified Ideographs block.
      return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
    });
    EXPECT_TRUE(chinese) << name.toStdString();
    EXPECT_NE(a->role(), QAccessible::NoRole) << name.toStdString();
    EXPECT_NE(a->role(), QAccessible::Client) << name.toStdString();
  }
}
