/*
 * Builds the About dialog in code: a panel holding a two-tab page control, a version pane and a
 * close button. The first tab shows a picture, the program description in a tagged rich label and
 * a link to the portal home. The second tab shows the credits in another rich label and the bare
 * portal address. The captions' [NAVY], [BLACK] and [DEF] tags are read by ParseRichCaption, so
 * the text between tags follows the label's font.
 */
#include "shell/uAbout.h"

#include "app/ActnList.h"
#include "common/Portal.h"
#include "platform/version/Version.h"
#include "shell/acRichLabel.h"
#include "widgets/Button.h"
#include "widgets/GroupBox.h"
#include "widgets/Image.h"
#include "widgets/PageControl.h"
#include "widgets/Panel.h"
#include "widgets/StatusBar.h"
#include "widgets/URLLabel.h"

namespace tidewatch {

namespace {
// Set on the page control and on both tab sheets, matching the tab colour passed to SetTabLook, so
// pages and tabs share one background.
constexpr TColor kPageColour = RGB(0xF7, 0xF6, 0xF5);

// U+E5E5 shows as a blank in the GBK code page.
const char* const kDescription =
    "   [NAVY] \"Tidewatch\"[BLACK]可以让您非常容易的浏览和阅读\r\n"
    " 最新 汽车新闻、汽车报价、各地汽车行情。您\r\n"
    " 不用打开浏 览器，就可以阅读到这些新闻的标\r\n"
    " 题和概况，然后您可以根据选择阅读详细内容。\r\n"
    "\r\n"
    "\uE5E5\uE5E5[NAVY]\"Tidewatch\"[BLACK]是Rodavia应广大网友了解行\r\n"
    " 业信息之需求，开发的免费用户端软件。\r\n"
    "\r\n"
    "\uE5E5\uE5E5[NAVY]\"Tidewatch\"[BLACK]采用了最新的RSS和XML技术，符\r\n"
    " 合国际潮流，引领信息阅读时尚。";

// Each role in the label's own colour, its people in navy; the navy lasts
// across the line break until the next role's "[DEF]".
const char* const kCredits =
    " Rodavia - Tidewatch \r\n"
    "\r\n"
    " 项目经理: [NAVY]林子航\r\n"
    "[DEF] 结构设计: [NAVY]周明远, 林子航\r\n"
    "[DEF] 程序设计: [NAVY]陈思源, 王浩然\r\n"
    "[DEF] 平面设计: [NAVY]苏雨晴\r\n"
    "[DEF] 网站设计: [NAVY]赵一鸣, 苏雨晴\r\n"
    "[DEF] 软件测试: [NAVY]刘嘉怡, 孙文博, 郑晓东,\r\n"
    "           吴佳琪, 何志强\r\n"
    "[DEF] 文档制作: [NAVY]许静怡\r\n"
    "[DEF] 服务支持: [NAVY]CS";
}  // namespace

TfrmAbout::TfrmAbout(TComponent* owner) : TForm(owner) {
  SetName("frmAbout");
  SetCaption("关于");
  SetBorderStyle(bsDialog);
  SetClientSize(461, 298);
  CenterOnScreen();

  RzPanel1 = Place(new TPanel(this), this, 0, 0, 461, 298);
  RzPanel1->SetAlign(alClient);

  RzPageControl1 = Place(new TPageControl(this), RzPanel1, 6, 6, 445, 253);
  RzPageControl1->SetTabLook(80, 18, RGB(0xF7, 0xF6, 0xF5));
  RzPageControl1->SetColor(kPageColour);
  TabSheet1 = new TTabSheet(RzPageControl1, "关于本软件");
  TabSheet2 = new TTabSheet(RzPageControl1, "关于开发者");
  TabSheet1->SetColor(kPageColour);
  TabSheet2->SetColor(kPageColour);

  Image1 = Place(new TImage(this), TabSheet1, 336, 8, 97, 209);
  Image1->SetStretch(true);
  Image1->LoadFromFile(":/pictures/about.jpg");
  RzGroupBox1 = Place(new TGroupBox(this), TabSheet1, 12, 6, 313, 203);
  acRichLabel1 = Place(new TacRichLabel(this), RzGroupBox1, 16, 24, 281, 0);
  acRichLabel1->SetColor(RGB(0xF2, 0xF3, 0xDE));
  acRichLabel1->SetCaption(kDescription);
  RzURLLabel1 = Place(new TURLLabel(this), RzGroupBox1, 16, 176, 93, 13);
  RzURLLabel1->SetCaption("Rodavia");
  RzURLLabel1->SetFont(TFont{"MS Sans Serif", 11, RGB(0x33, 0x33, 0x99), 0});
  RzURLLabel1->SetTextStyle(tsRaised);
  RzURLLabel1->SetURL(HomeSiteURL());

  RzGroupBox2 = Place(new TGroupBox(this), TabSheet2, 12, 6, 319, 211);
  acRichLabel2 = Place(new TacRichLabel(this), RzGroupBox2, 16, 24, 281, 0);
  acRichLabel2->SetColor(RGB(0xB5, 0xDA, 0xFF));
  acRichLabel2->SetCaption(kCredits);
  RzURLLabel2 = Place(new TURLLabel(this), RzGroupBox2, 16, 184, 121, 13);
  // Caption and target are the same address, built from the host directly; it equals
  // HomeSiteURL().
  RzURLLabel2->SetCaption("http://" + PortalHost());
  RzURLLabel2->SetFont(TFont{"MS Sans Serif", 11, clHighlight, 0});
  RzURLLabel2->SetURL("http://" + PortalHost());
  // Opens on the description tab, although the credits tab was added last.
  RzPageControl1->SetActivePageIndex(0);

  RzVersionInfoStatus1 = Place(new TStatusPane(this), RzPanel1, 6, 270, 145, 22);
  RzVersionInfoStatus1->SetColor(RGB(0xA6, 0xCA, 0xF0));
  // FileVersion is read from the program's own version resource.
  RzVersionInfoStatus1->SetCaption("软件版本：" +
                                   VersionValue(ProgramVersionResource(), "FileVersion"));

  RzBitBtn1 = Place(new TButton(this), RzPanel1, 330, 264, 121, 25);
  RzBitBtn1->SetCaption("好的，我知道了");
  RzBitBtn1->OnClick = TNotifyEvent(this, &TfrmAbout::RzBitBtn1Click);
  // Bound to the same handler as the button, so the Esc key closes the dialog as the button does.
  auto* escape = new TAction(this, "", "Esc");
  escape->OnExecute = TNotifyEvent(this, &TfrmAbout::RzBitBtn1Click);
}

// Close ends the modal loop; btnAboutClick in the main form then deletes the dialog.
void TfrmAbout::RzBitBtn1Click(TObject*) {
  Close();
}

}  // namespace tidewatch
