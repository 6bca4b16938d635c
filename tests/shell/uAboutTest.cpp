/*
 * Tests for the about dialog TfrmAbout, which each test builds afresh. A fake shell records the
 * addresses the dialog asks to open, so nothing is launched. The checks cover the window's
 * caption, size and centring, the two-tab page control, the version and button texts, the parsed
 * lines of the two rich labels and their fit above the link labels, the addresses the link labels
 * open, and the three ways to end ShowModal.
 */
#include "shell/uAbout.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "common/Portal.h"
#include "shell/acRichLabel.h"
#include "support/Fakes.h"
#include "widgets/Button.h"
#include "widgets/Image.h"
#include "widgets/PageControl.h"
#include "widgets/StatusBar.h"
#include "widgets/URLLabel.h"

using namespace tidewatch;

namespace {
constexpr TColor kNavy = RGB(0, 0, 0x80);

// Joins a line's run texts so a test can compare what shows, whatever runs the tags split it into.
std::string TextOf(const TTextLine& line) {
  std::string text;
  for (const TTextRun& run : line) text += run.Text;
  return text;
}

// Members are built in declaration order and destroyed in reverse, so the fake shell exists before
// the dialog is built and outlives it.
class AboutTest : public testing::Test {
 protected:
  TFakeShell shell;
  TfrmAbout about{nullptr};
};
}  // namespace

TEST_F(AboutTest, OpensCentredOnTheFirstTabWithTheVersion) {
  EXPECT_EQ(about.Caption(), "关于");
  EXPECT_EQ(about.BorderStyle(), bsDialog);
  EXPECT_EQ(about.ClientWidth(), 461);
  EXPECT_EQ(about.ClientHeight(), 298);
  // The frame's centre may differ from the available screen area's centre by one pixel, which
  // allows for rounding on odd sizes.
  QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
  QRect frame = about.Widget()->geometry();
  EXPECT_LE(std::abs(frame.center().x() - desk.center().x()), 1);
  EXPECT_LE(std::abs(frame.center().y() - desk.center().y()), 1);

  ASSERT_EQ(about.RzPageControl1->PageCount(), 2);
  EXPECT_EQ(about.RzPageControl1->ActivePageIndex(), 0);
  EXPECT_EQ(about.RzVersionInfoStatus1->Caption(), "软件版本：0.9.8.7");
  EXPECT_EQ(about.RzBitBtn1->Caption(), "好的，我知道了");
  EXPECT_FALSE(about.Image1->Empty());
}

TEST_F(AboutTest, TheDescriptionNamesTheProgramInNavyAndFitsAboveItsLink) {
  // The description label's caption is parsed into exactly 10 lines.
  const auto& lines = about.acRichLabel1->Lines();
  ASSERT_EQ(lines.size(), 10u);
  for (int n : {0, 5, 8}) {
    auto name = std::find_if(lines[n].begin(), lines[n].end(), [](const TTextRun& run) {
      return run.Text.ends_with("\"Tidewatch\"");
    });
    ASSERT_NE(name, lines[n].end()) << n;
    EXPECT_EQ(name->Color, kNavy) << n;
    ASSERT_NE(name + 1, lines[n].end()) << n;
    EXPECT_EQ(name[1].Color, clBlack) << n;
  }
  EXPECT_EQ(TextOf(lines[2]), " 不用打开浏 览器，就可以阅读到这些新闻的标");
  EXPECT_TRUE(lines[4].empty());
  // The label's bottom must not pass the top of the link label under it.
  EXPECT_LE(about.acRichLabel1->Top() + about.acRichLabel1->Height(), about.RzURLLabel1->Top());
}

TEST_F(AboutTest, TheCreditsShowRolesInTheLabelsColourAndPeopleInNavy) {
  const auto& lines = about.acRichLabel2->Lines();
  EXPECT_EQ(TextOf(lines[0]), " Rodavia - Tidewatch ");
  EXPECT_TRUE(lines[1].empty());
  std::vector<std::string> roles;
  for (std::size_t n = 2; n < lines.size(); ++n) {
    const TTextLine& line = lines[n];
    // A single run is a continuation of the line above: it is indented 11 spaces and stays navy,
    // because "[DEF]" only comes at the next role.
    if (line.size() == 1) {
      // The testers' names go on below their role, still in navy.
      EXPECT_EQ(line[0].Text.find_first_not_of(' '), 11u);
      EXPECT_EQ(line[0].Color, kNavy);
      continue;
    }
    ASSERT_EQ(line.size(), 2u) << n;
    // The role text, after "[DEF]", takes the label font's colour, and the person after it is
    // navy.
    EXPECT_EQ(line[0].Color, about.acRichLabel2->Font().Color) << n;
    EXPECT_EQ(line[1].Color, kNavy) << n;
    roles.push_back(line[0].Text);
  }
  // The roles must appear in this order, each with its leading space and trailing ": ".
  EXPECT_EQ(roles,
            (std::vector<std::string>{" 项目经理: ", " 结构设计: ", " 程序设计: ", " 平面设计: ",
                                      " 网站设计: ", " 软件测试: ", " 文档制作: ", " 服务支持: "}));
  EXPECT_EQ(lines.back().back().Text, "CS");
  // The credits must end above the second link label, as the description does above the first.
  EXPECT_LE(about.acRichLabel2->Top() + about.acRichLabel2->Height(), about.RzURLLabel2->Top());
}

TEST_F(AboutTest, TheLinksOpenTheirSitesDirectly) {
  EXPECT_EQ(about.RzURLLabel1->Caption(), "Rodavia");
  // Before any click, the first label shows this colour and the second shows clHighlight.
  EXPECT_EQ(about.RzURLLabel1->TextColor(), RGB(0x33, 0x33, 0x99));
  EXPECT_EQ(about.RzURLLabel2->Caption(), "http://" + PortalHost());
  EXPECT_EQ(about.RzURLLabel2->TextColor(), clHighlight);

  about.RzURLLabel1->Click();
  about.RzURLLabel2->Click();
  // The shell receives both site addresses in click order.
  EXPECT_EQ(shell.Opened, (std::vector<std::string>{HomeSiteURL(), "http://" + PortalHost()}));
  for (const std::string& opened : shell.Opened) {
    // Neither address goes through the click-through prefix that the main window's banners use.
    EXPECT_EQ(opened.find(ClickThroughPrefix()), std::string::npos);
  }
  // A click switches the first label to its visited colour.
  EXPECT_EQ(about.RzURLLabel1->TextColor(), RGB(0x80, 0x00, 0x80));
}

TEST_F(AboutTest, TheButtonTheWindowsCloseAndEscEndTheModalDisplay) {
  // A zero-delay timer fires only once ShowModal's event loop runs, so each action takes place
  // inside the modal display, and ShowModal returns only after the dialog is hidden.
  QTimer::singleShot(0, [this] { about.RzBitBtn1->Click(); });
  about.ShowModal();
  EXPECT_FALSE(about.Widget()->isVisible());

  QTimer::singleShot(0, [this] { about.Widget()->close(); });
  about.ShowModal();
  EXPECT_FALSE(about.Widget()->isVisible());

  QTimer::singleShot(0, [this] { QTest::keyClick(about.Widget(), Qt::Key_Escape); });
  about.ShowModal();
  EXPECT_FALSE(about.Widget()->isVisible());
}
