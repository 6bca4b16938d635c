/*
 * Builds the main window in code and connects it to the shared News state. The constructor creates
 * the actions and menus, the tray icon, the image lists, the non-visual components and the panels
 * from the outside in. It then gives News this form as its view, together with the XML document
 * and the HTTP component, and attaches OnCreate just before DoCreate. Event handlers mostly
 * forward to news functions such as PickCategory, ClickRow or UpdateFeeds. The small public
 * methods at the end are the view calls that change the list, page, headline, status and progress
 * display. Category tabs and group bars follow CategoryTabs, with the car-model tab placed second.
 */
#include "shell/uMainForm.h"

#include <algorithm>
#include <iterator>

#include "app/ActnList.h"
#include "app/Application.h"
#include "app/Menus.h"
#include "app/Timers.h"
#include "common/Portal.h"
#include "common/common.h"
#include "desktop/RzSndMsg.h"
#include "desktop/acOnlyOne.h"
#include "desktop/acTrayIcon.h"
#include "http/acHTTP.h"
#include "news/Catalogue.h"
#include "news/Headlines.h"
#include "news/ItemPage.h"
#include "news/ListBuilder.h"
#include "news/ReadMarks.h"
#include "news/UpdateCycle.h"
#include "platform/files/Files.h"
#include "platform/win/MessageBox.h"
#include "platform/xml/XMLDocument.h"
#include "shell/uAbout.h"
#include "widgets/AdvListView.h"
#include "widgets/BalloonHints.h"
#include "widgets/Button.h"
#include "widgets/GroupBar.h"
#include "widgets/HTMLView.h"
#include "widgets/Image.h"
#include "widgets/ImageList.h"
#include "widgets/Label.h"
#include "widgets/PageControl.h"
#include "widgets/Panel.h"
#include "widgets/ProgressBar.h"
#include "widgets/Splitter.h"
#include "widgets/StatusBar.h"
#include "widgets/URLLabel.h"

namespace tidewatch {

namespace {
constexpr TColor kBarColour = RGB(0xCB, 0xDE, 0xE7);
constexpr TColor kBodyColour = RGB(0xC4, 0xC4, 0xD9);
constexpr TColor kButtonFace = RGB(0xF4, 0xF4, 0xF0);
const char* const kHomeHint = "访问Tidewatch的主站点，下载最新版本";
// The smallest client area in which the splitter's panes keep their minimums
// (60 + 7 + 200 between the bars) and the headline line keeps a useful width.
constexpr int kMinClientWidth = 484;
// The fixed heights add up: 48 top bar, 19 status bar, 4 for the body panel's two-pixel border at
// top and bottom, 38 bottom bar, and the splitter's 60 + 7 + 200, for 376.
constexpr int kMinClientHeight = 48 + 19 + 4 + 38 + 60 + 7 + 200;

// Pictures are found by the widget's name, e.g. "Image7" loads banner_Image7.png; a click calls
// the given member of the form.
TImage* Banner(TfrmMain* form, TWinControl* parent, const char* name, int left, int top, int width,
               int height, const std::string& hint, void (TfrmMain::*click)(TObject*)) {
  TImage* image = Place(new TImage(form), parent, left, top, width, height);
  image->SetName(name);
  image->LoadFromFile(std::string(":/pictures/banner_") + name + ".png");
  image->SetCursor(crHandPoint);
  image->SetHint(hint);
  image->SetShowHint(true);
  // Announced by the hint's words, not by the address it may start with.
  image->SetAccessibleRole(arLink);
  image->SetAccessibleName(hint.substr(hint.find_last_of('\n') + 1));
  image->OnClick = TNotifyEvent(form, click);
  return image;
}

// A group is as high as its caption and its entries.
int GroupHeight(const TCategoryGroup& group) {
  // Example: a group of three categories is 28 + 3 × 20 = 88 pixels high.
  return 28 + 20 * static_cast<int>(group.Categories.size());
}

TButton* GlyphButton(TfrmMain* form, TWinControl* parent, int left, int top, int width, int height,
                     const char* glyph) {
  TButton* button = Place(new TButton(form), parent, left, top, width, height);
  button->SetGlyph(std::string(":/pictures/glyph_") + glyph + ".png");
  button->SetHotTrack(kButtonFace);
  return button;
}
}  // namespace

// xmlDocument_ is owned here and deleted in the destructor; News is given the same pointer.
TfrmMain::TfrmMain(TComponent* owner) : TForm(owner), xmlDocument_(new TXMLDocument) {
  BeginLoading();
  SetName("frmMain");
  SetCaption(kApplicationTitle);
  SetIcon(":/pictures/tidewatch.png");
  SetClientSize(694, 563);
  CenterOnScreen();
  SetShowHint(true);
  // First: a new look for the hints restyles every widget that exists.
  RzBalloonHints1 = new TBalloonHints(this, 500);
  BuildCommands();
  BuildTrayIcon();
  BuildImageLists();
  BuildComponents();
  BuildTopBar();
  BuildStatusBar();
  RzPanel1 = Place(new TPanel(this), this, 0, 48, 694, 496, alClient);
  RzPanel1->SetColor(kBodyColour);
  RzPanel1->SetBorderWidth(2);
  BuildBottomBar();
  BuildCategoryPanel();
  BuildReadingArea();
  BuildProgressPanel();
  SetMinClientSize(kMinClientWidth, kMinClientHeight);
  // Focus moves from the news list to the page view, then across the four bottom buttons from left
  // to right.
  SetTabOrder({listviewNews, htmlviewMain, btnShare, btnFeedback, btnAbout, btnHome});
  SetActiveControl(listviewNews);

  // News is given its view, document and HTTP component only after every widget exists; OnCreate
  // and OnCloseQuery are attached last, just before DoCreate.
  News.View = this;
  News.XMLDocument = xmlDocument_;
  News.acHTTP = acHTTP;
  EndLoading();

  OnCreate = TNotifyEvent(this, &TfrmMain::FormCreate);
  OnCloseQuery = TEvent<TObject*, bool&>(this, &TfrmMain::FormCloseQuery);
  DoCreate();
}

TfrmMain::~TfrmMain() {
  DestroyComponents();
  delete xmlDocument_;
}

void TfrmMain::BuildCommands() {
  // Each action drives everything tied to it, so F5, the update button and both menus' update
  // entries all end in actGetXMLExecute.
  actGetXML = new TAction(this, "更新(&U)", "F5");
  actGetXML->OnExecute = TNotifyEvent(this, &TfrmMain::actGetXMLExecute);
  actHelp = new TAction(this, "帮助(&H)", "F1");
  actHelp->OnExecute = TNotifyEvent(this, &TfrmMain::actHelpExecute);
  actExit = new TAction(this, "退出(&E)");
  actExit->OnExecute = TNotifyEvent(this, &TfrmMain::actExitExecute);
  // Has no shortcut; OpenHomeSite runs it through Execute, while Image1Click calls its handler
  // directly.
  actLinkToRodavia = new TAction(this, "actLinkToRodavia");
  actLinkToRodavia->OnExecute = TNotifyEvent(this, &TfrmMain::actLinkToRodaviaExecute);

  popmenuListview = new TPopupMenu(this);
  N3 = new TMenuItem(popmenuListview, actGetXML);
  H1 = new TMenuItem(popmenuListview, actHelp);

  PopupMenuSystemTray = new TPopupMenu(this);
  mnuMax = new TMenuItem(PopupMenuSystemTray, "还原(&R)");
  // Restore is the tray menu's default item, and Minimize starts disabled; both are handed to the
  // tray icon in BuildTrayIcon.
  mnuMax->SetDefault(true);
  mnuMIn = new TMenuItem(PopupMenuSystemTray, "最小化(&N)");
  mnuMIn->SetEnabled(false);
  PopupMenuSystemTray->AddSeparator();
  mnuGetxml = new TMenuItem(PopupMenuSystemTray, actGetXML);
  H2 = new TMenuItem(PopupMenuSystemTray, actHelp);
  E1 = new TMenuItem(PopupMenuSystemTray, actExit);
}

void TfrmMain::BuildTrayIcon() {
  TrayIcon = new TacTrayIcon(this);
  // Set as from form data: the button's order takes effect once loaded.
  TrayIcon->BeginLoading();
  TrayIcon->CaptionButton()->SetBtnOrder(0);
  TrayIcon->CaptionButton()->SetHint("最小化到系统托盘");
  TrayIcon->SetAnimate(true);
  TrayIcon->SetIcon(TacIcon{":/pictures/tidewatch.png"});
  // A left click on the tray icon opens this menu as well.
  TrayIcon->Options |= oShowMenuOnLeftClick;
  TrayIcon->SetPopupMenu(PopupMenuSystemTray);
  TrayIcon->SetPopupMenuRestoreItem(mnuMax);
  TrayIcon->SetPopupMenuTrayMinimizeItem(mnuMIn);
  TrayIcon->SetShowHint(false);
  TrayIcon->OnMinimize = TNotifyEvent(this, &TfrmMain::TrayIconMinimize);
  TrayIcon->OnRestore = TNotifyEvent(this, &TfrmMain::TrayIconRestore);
}

void TfrmMain::BuildImageLists() {
  const std::string pictures = ":/pictures/";
  int icons = 0;
  // One picture per index from 0 to the highest ImageIndex in the catalogue: a highest index of 11
  // loads 12 files, so every category's index has a picture.
  for (const TCategory& category : Categories()) icons = std::max(icons, category.ImageIndex + 1);
  ImageListBarSmall = new TImageList(this, 16, 16);
  for (int i = 0; i < icons; ++i) {
    ImageListBarSmall->AddFile(pictures + "category" + ZeroPad(i, 2) + ".png");
  }
  ImageListView = new TImageList(this, 16, 16);
  // Order matters: index 0 is the unread mark and 1 the read mark, as LoadList and ShowRowRead use
  // them.
  ImageListView->AddFile(pictures + "unread.png");
  ImageListView->AddFile(pictures + "read.png");
}

void TfrmMain::BuildComponents() {
  TimerBigTitle = new TTimer(this);
  TimerBigTitle->SetEnabled(false);
  // Five seconds unless FormCreate finds BigTitle/Timer in the settings file; the timer stays off
  // until StartTicker.
  TimerBigTitle->SetInterval(5000);
  TimerBigTitle->OnTimer = TNotifyEvent(this, &TfrmMain::TimerBigTitleTimer);

  // Handed to News in the constructor; its errors come back through acHTTP_Error.
  acHTTP = new TacHTTP(this);
  acHTTP->AcceptTypes = "text/xml";
  acHTTP->UseCache = false;
  acHTTP->UseCookies = false;
  acHTTP->RequestMethod = rmGET;
  acHTTP->SetThreadPriority(tpIdle);
  acHTTP->TransferBufferSize = 8192;
  acHTTP->SetWaitThread(true);
  acHTTP->OnHTTPError = TacHTTPErrorEvent(this, &TfrmMain::acHTTP_Error);

  OnlyOne = new TacOnlyOne(this);
  OnlyOne->OnAlreadyExist = TNotifyEvent(this, &TfrmMain::OnlyOneAlreadyExist);

  mailFeedBack = new TRzSendMessage(this);
  mailFeedBack->ToRecipients = {FeedbackMailbox()};
  mailFeedBack->Subject = "Rodavia-Tidewatch v.98软件使用意见和反馈";
  mailtofriend = new TRzSendMessage(this);
  mailtofriend->Subject = "一个不错的汽车信息浏览软件";
}

void TfrmMain::BuildTopBar() {
  RzPanel3 = Place(new TPanel(this), this, 0, 0, 694, 48, alTop);
  RzPanel3->SetColor(kBarColour);
  RzPanel3->SetBorderWidth(1);
  btnGetXML = GlyphButton(this, RzPanel3, 8, 6, 80, 37, "update");
  btnGetXML->SetAction(actGetXML);
  btnHelp = GlyphButton(this, RzPanel3, 95, 6, 80, 37, "help");
  btnHelp->SetAction(actHelp);
  Image5 = Banner(this, RzPanel3, "Image5", 210, 6, 448, 37, kHomeHint, &TfrmMain::btnHomeClick);
}

void TfrmMain::BuildStatusBar() {
  RzStatusBar = Place(new TPanel(this), this, 0, 544, 694, 19, alBottom);
  RzFieldStatus_text = Place(new TStatusPane(this), RzStatusBar, 0, 0, 319, 19, alLeft);
  RzClockStatus = Place(new TStatusClock(this), RzStatusBar, 521, 0, 173, 19, alRight);
  RzStatusPane1 = Place(new TStatusPane(this), RzStatusBar, 319, 0, 202, 19, alClient);
}

void TfrmMain::BuildBottomBar() {
  RzPanel2 = Place(new TPanel(this), RzPanel1, 0, 454, 690, 38, alBottom);
  RzPanel2->SetColor(kBodyColour);
  RzPanel2->SetBorderWidth(1);
  struct ButtonPlace {
    TButton** button;
    int left, width;
    const char* caption;
    const char* hint;
    const char* glyph;
    void (TfrmMain::*click)(TObject*);
  };
  const ButtonPlace buttons[] = {
      {&btnShare, 410, 66, "分享", "将这个软件和你的朋友分享", "share", &TfrmMain::btnShareClick},
      {&btnFeedback, 480, 67, "反馈", "把您的意见和建议通过\r\n电子邮件给我们", "feedback",
       &TfrmMain::btnFeedbackClick},
      {&btnAbout, 550, 67, "关于", "显示关于本软件的信息", "about", &TfrmMain::btnAboutClick},
      {&btnHome, 620, 66, "网站", kHomeHint, "home", &TfrmMain::btnHomeClick},
  };
  for (const ButtonPlace& b : buttons) {
    // Anchored right and bottom, the four buttons keep their distance from the form's lower right
    // corner when the form is resized.
    TButton* button = GlyphButton(this, RzPanel2, b.left, 7, b.width, 25, b.glyph);
    button->SetAnchors(akRight | akBottom);
    button->SetCaption(b.caption);
    button->SetHint(b.hint);
    button->SetShowHint(true);
    if (b.click != nullptr) button->OnClick = TNotifyEvent(this, b.click);
    *b.button = button;
  }
}

void TfrmMain::BuildCategoryPanel() {
  RzPageControl1 = Place(new TPageControl(this), RzPanel1, 0, 0, 180, 454, alLeft);
  // Four 47-pixel tabs overflow the 180-pixel panel; at 44 all four show.
  RzPageControl1->SetTabLook(44, 18, RGB(0xB9, 0xB9, 0xFF));
  // The category tabs come from the catalogue; the models tab stands second.
  const std::vector<TCategoryTab> tabs = CategoryTabs();
  std::vector<TTabSheet*> sheets;
  TTabSheet* tabModels = nullptr;
  // The models sheet is created right after the first category sheet, which puts it second among
  // the pages; with no tabs it is never created.
  for (const TCategoryTab& tab : tabs) {
    sheets.push_back(new TTabSheet(RzPageControl1, tab.Caption));
    if (tabModels == nullptr) tabModels = new TTabSheet(RzPageControl1, "车型");
  }
  // The group bars' faces, by the category tab's position.
  const TColor faces[] = {RGB(0xB9, 0xB9, 0xFF), RGB(0x97, 0xCB, 0xFF), RGB(0xC8, 0xE3, 0xE3)};
  for (size_t i = 0; i < tabs.size(); ++i) {
    // Height is 11 plus each group's height and 14 more per group: groups of three and two
    // categories give 11 + 102 + 82 = 195.
    int height = 11;
    for (const TCategoryGroup& group : tabs[i].Groups) height += GroupHeight(group) + 14;
    TGroupBar* bar = Place(new TGroupBar(this), sheets[i], 6, 6, 158, height);
    bar->SetAccessibleName(tabs[i].Caption + "栏目");
    bar->SetSmallImages(ImageListBarSmall);
    // Tabs past the third reuse the last face colour.
    const TColor face = faces[std::min(i, std::size(faces) - 1)];
    for (const TCategoryGroup& group : tabs[i].Groups) {
      TGroup* bargroup = bar->AddGroup(group.Caption, face, GroupHeight(group));
      for (const TCategory* category : group.Categories) {
        TGroupItem* item =
            bargroup->AddItem(category->ItemCaption, category->ImageIndex, category->Tag);
        // All items share one handler; the item's Tag tells PickCategory which category was
        // chosen.
        item->OnClick = TNotifyEvent(this, &TfrmMain::item01_Click);
      }
    }
    CategoryBars.push_back(bar);
  }
  // at throws std::out_of_range when the catalogue yields fewer than three tabs, which aborts
  // construction.
  RzGroupBar2 = CategoryBars.at(0);
  RzGroupBar3 = CategoryBars.at(1);
  RzGroupBar1 = CategoryBars.at(2);
  TTabSheet* tabNews = sheets.at(0);
  TTabSheet* tabBuy = sheets.at(1);
  TTabSheet* tabBbs = sheets.at(2);

  RzPageControl1->SetTabAccessibleName(RzPageControl1->PageIndex(tabBbs), "BBS论坛");
  // The models bar is kept out of CategoryBars, so ShowCategory never selects its tab.
  RzGroupBar4 = Place(new TGroupBar(this), tabModels, 6, 6, 158, 419);
  RzGroupBar4->SetAccessibleName("车型");
  RzGroupBar4->SetSmallImages(ImageListBarSmall);
  BuildModelLinks();

  const std::string home = HomeSiteURL() + "\r\n新车、报价、买车、新闻尽在Rodavia";
  const std::string mall = MallSiteURL() + "\r\n中国最大的汽车交易平台";
  Image7 = Banner(this, tabNews, "Image7", 16, 248, 136, 175, mall, &TfrmMain::Image2Click);
  Image8 = Banner(this, tabBuy, "Image8", 17, 147, 136, 276, home, &TfrmMain::Image2Click);
  Image1 = Banner(this, tabBbs, "Image1", 27, 143, 120, 60, home, &TfrmMain::Image1Click);
  Image2 = Banner(this, tabBbs, "Image2", 28, 217, 120, 60, mall, &TfrmMain::Image2Click);
  Image3 = Banner(this, tabBbs, "Image3", 28, 291, 120, 60,
                  NewsSiteURL() + "\r\n中国最大的汽车新闻网站", &TfrmMain::Image3Click);
  Image4 = Banner(this, tabBbs, "Image4", 29, 365, 120, 60,
                  ForumSiteURL() + "\r\n侃车之余可以灌灌水", &TfrmMain::Image4Click);
}

void TfrmMain::BuildModelLinks() {
  const std::string hint = "更多车型数据，请访问" + MallSiteURL() + "/";
  TGroup* group = nullptr;
  int row = 0;
  // Reads exactly sixteen entries; consecutive entries with the same Group share one group, and
  // each change of caption starts a new group with rows counted from zero.
  for (int i = 0; i < 16; ++i) {
    const TCarModelLink& model = CarModelLinks()[i];
    if (group == nullptr || group->Caption() != model.Group) {
      group = RzGroupBar4->AddGroup(model.Group, RGB(0xFF, 0xD0, 0xD0), 190);
      row = 0;
    }
    // Each label sits 19 pixels below the previous one in its group: row 2 has its top at GroupTop
    // + 6 + 38 = GroupTop + 44.
    TURLLabel* label = Place(new TURLLabel(this), RzGroupBar4, 26,
                             RzGroupBar4->GroupTop(group) + 6 + 19 * row++, 120, 14);
    label->SetName("RzURLLabel" + std::to_string(i + 1));
    label->SetCaption(model.Caption);
    label->SetFont(TFont{"宋体", 12, clHighlight, 0});
    // The mall address passes through the click-through prefix, like the form's other portal
    // links.
    label->SetURL(ClickThroughPrefix() + MallSiteURL() + "/" + model.Path);
    label->SetHint(hint);
    label->SetShowHint(true);
    label->SetAccessibleRole(arLink);
    label->SetAccessibleName(model.Caption);
    RzURLLabel[i] = label;
  }
}

void TfrmMain::BuildReadingArea() {
  // Position 175 equals the upper pane's 26-pixel bar plus the 149-pixel list; the lower pane gets
  // 454 − 175 − 7 = 272, the 242 + 30 of the two page controls placed in it.
  RzSplitter1 = Place(new TSplitter(this), RzPanel1, 180, 0, 510, 454, alClient);
  RzSplitter1->SetBarSize(7);
  RzSplitter1->SetMinimums(60, 200);
  RzSplitter1->SetPosition(175);
  TPanel* upper = RzSplitter1->UpperPane();
  TPanel* lower = RzSplitter1->LowerPane();

  RzPanel4 = Place(new TPanel(this), upper, 0, 0, 510, 26, alTop);
  RzPanel4->SetColor(kBarColour);
  RzPanel4->SetBorderWidth(1);
  RzLabel1 = Place(new TLabel(this), RzPanel4, 6, 9, 84, 14);
  RzLabel1->SetCaption("您正在看的是：");
  // The Hei face's line holds two more pixels above its glyphs than the
  // layout's face did: one row higher, they stand where the layout put them,
  // and its whole line fits inside the row's border.
  lblKind = Place(new TLabel(this), RzPanel4, 90, 1, 400, 24);
  lblKind->SetFont(TFont{"黑体", 20, clNavy, 0});
  lblKind->SetShadowColor(clSilver);
  lblKind->SetCaption("汽车要闻-热门新闻");

  listviewNews = Place(new TAdvListView(this), upper, 0, 26, 510, 149, alClient);
  listviewNews->SetColor(clWindow);
  listviewNews->SetItemHeight(16);
  listviewNews->SetHeaderLook(13, 8454143, TFont{"MS Sans Serif", 11, clWindowText, 0});
  listviewNews->SetSmallImages(ImageListView);
  // The narrow first column holds only the read or unread icon set by LoadList and ShowRowRead.
  listviewNews->AddColumn("", 10);
  listviewNews->AddColumn("标题", 280);
  listviewNews->AddColumn("日期", 150);
  listviewNews->OnClick = TNotifyEvent(this, &TfrmMain::listviewNewsClick);
  listviewNews->OnDrawItemProp = TDrawItemPropEvent(this, &TfrmMain::listviewNewsDrawItemProp);
  listviewNews->SetPopupMenu(popmenuListview);
  listviewNews->SetAccessibleName("新闻列表");
  listviewNews->OnKeyDown = TEvent<TObject*, int&>(this, &TfrmMain::listviewNewsKeyDown);

  RzPageControl2 = Place(new TPageControl(this), lower, 0, 242, 510, 30, alBottom);
  RzPageControl2->SetTabsVisible(false);
  tabBottomInfo1 = new TTabSheet(RzPageControl2, "");
  tabBottomInfo1->SetColor(kBarColour);
  // Sized as the page control will lay it out, so the headline, anchored to
  // its right edge, keeps its distance from it.
  tabBottomInfo1->SetBounds(0, 0, 510, 30);
  imageBigTitleRD = Place(new TImage(this), tabBottomInfo1, 3, 4, 18, 18);
  imageBigTitleRD->LoadFromFile(":/pictures/bigtitle.png");
  imageBigTitleRD->SetCursor(crHandPoint);
  imageBigTitleRD->SetHint("鼠标点击，直接上Rodavia\r\n查看此条新闻！");
  imageBigTitleRD->SetShowHint(true);
  imageBigTitleRD->SetAccessibleRole(arLink);
  imageBigTitleRD->SetAccessibleName("上Rodavia查看此条新闻");
  // Stays hidden until StartTicker shows it along with the running timer.
  imageBigTitleRD->Hide();
  imageBigTitleRD->OnClick = TNotifyEvent(this, &TfrmMain::imageBigTitleRDClick);
  // The Hei face's 24-pixel line and one pixel of shadow below it.
  lblBigTitle = Place(new TLabel(this), tabBottomInfo1, 24, 3, 480, 25);
  lblBigTitle->SetFont(TFont{"黑体", 20, clRed, 0});
  lblBigTitle->SetShadowColor(clSilver);
  lblBigTitle->SetCursor(crHandPoint);
  lblBigTitle->SetHint("汽车要闻");
  lblBigTitle->SetShowHint(true);
  lblBigTitle->SetAccessibleRole(arLink);
  lblBigTitle->SetAccessibleName("头条新闻");
  lblBigTitle->SetCaption("新车、报价、买车、新闻尽在Rodavia");
  // With the ellipsis and the right anchor, a long headline is cut to the label's width, and that
  // width follows the form's.
  lblBigTitle->SetEllipsis(true);
  lblBigTitle->SetAnchors(akLeft | akTop | akRight);
  lblBigTitle->OnClick = TNotifyEvent(this, &TfrmMain::lblBigTitleClick);
  // The title under the pointer stays, so a click shows the one read.
  lblBigTitle->OnMouseEnter = [this](TObject*) { headlineHeld_ = true; };
  lblBigTitle->OnMouseLeave = [this](TObject*) { headlineHeld_ = false; };

  RzPageControl3 = Place(new TPageControl(this), lower, 0, 0, 510, 242, alClient);
  RzPageControl3->SetTabsVisible(false);
  tabInfo1 = new TTabSheet(RzPageControl3, "");
  htmlviewMain = Place(new THTMLView(this), tabInfo1, 0, 0, 510, 242, alClient);
  htmlviewMain->SetPictureFolders(ItemPictureFolders());
  htmlviewMain->SetAccessibleName("新闻内容");
}

void TfrmMain::BuildProgressPanel() {
  panShowGetXMLProgress = Place(new TProgressPanel(this), this, 230, 204, 241, 81);
  panShowGetXMLProgress->SetColor(RGB(0xF1, 0xF2, 0xE3));
  panShowGetXMLProgress->SetShadowColor(clRed);
  // Stays hidden until ShowProgress places it over the form; HideProgress hides it again.
  panShowGetXMLProgress->Hide();
  lblGetXMLProgress = Place(new TLabel(this), panShowGetXMLProgress, 24, 16, 120, 14);
  lblGetXMLProgress->SetCaption("正在更新...");
  progressGetXML = Place(new TProgressBar(this), panShowGetXMLProgress, 24, 32, 193, 17);
}

void TfrmMain::FormCreate(TObject*) {
  // The list stays disabled until EnableList is called.
  listviewNews->SetEnabled(false);
  htmlviewMain->Navigate(WelcomePagePath());
  RzFieldStatus_text->SetCaption(std::string("感谢使用") + kApplicationTitle);
  News.InTray = false;
  News.CurrentTag = 1;
  // Download leftovers are removed before the first feed file is looked for.
  RemoveDownloadLeftovers();
  const std::string firstFeed = FeedFilePath(1, ProgramFolder());
  if (FileExists(firstFeed)) LoadHeadlines(News);
  News.SettingsPath = ProgramFolder() + "tidewatch.ini";
  if (FileExists(News.SettingsPath)) {
    TimerBigTitle->SetInterval(ReadIniInteger(News.SettingsPath, "BigTitle", "Timer", 5000));
  }
  // Set after LoadHeadlines, so the first headline's link is the home site even when a feed was
  // loaded.
  News.HeadlineIndex = 0;
  News.Headlines[0].Link = HomeSiteURL();
  // Read marks are loaded before the first list is shown from the first feed.
  News.ReadMarks.Load(ReadStatePath());
  if (FileExists(firstFeed)) ShowCategoryList(News, 1, firstFeed);
}

void TfrmMain::OnlyOneAlreadyExist(TObject*) {
  MessageBox(std::string(kApplicationTitle) + "已经在运行中", kPromptCaption,
             MB_OK | MB_ICONINFORMATION);
}

void TfrmMain::FormCloseQuery(TObject*, bool& canClose) {
  // Read marks are saved on every close request, and closing is never refused.
  News.ReadMarks.Save(ReadStatePath());
  canClose = true;
}

void TfrmMain::item01_Click(TObject* sender) {
  PickCategory(News, static_cast<TGroupItem*>(sender)->Tag());
}

void TfrmMain::listviewNewsClick(TObject*) {
  ClickRow(News);
}

void TfrmMain::listviewNewsKeyDown(TObject*, int& key) {
  // Return and Space are consumed by setting key to 0, so the list does not act on them too; other
  // keys pass through untouched.
  if (key == win::VK_RETURN) {
    OpenRowOnPortal(News);
  } else if (key == win::VK_SPACE) {
    htmlviewMain->ScrollPage();
  } else {
    return;
  }
  key = 0;
}

void TfrmMain::listviewNewsDrawItemProp(TObject*, int itemindex, int subitemindex, TOwnerDrawState,
                                        TBrush&, TFont& font, const std::string&) {
  DrawItemProp(News, itemindex, subitemindex, font);
}

void TfrmMain::actGetXMLExecute(TObject*) {
  UpdateFeeds(News);
}

void TfrmMain::acHTTP_Error(TObject*, int errorCode, TStream*) {
  ShowHTTPError(News, errorCode);
}

void TfrmMain::TimerBigTitleTimer(TObject*) {
  // While the pointer rests on the headline, the timer ticks without advancing it.
  if (headlineHeld_) return;
  TickHeadline(News);
}

void TfrmMain::lblBigTitleClick(TObject*) {
  ClickHeadline(News);
}

void TfrmMain::imageBigTitleRDClick(TObject*) {
  ClickHeadlineIcon(News);
}

// Without a viewer for text files the command would do nothing at all.
void TfrmMain::actHelpExecute(TObject*) {
  // help.txt is looked up in the working folder, not the program folder.
  if (!OpenWithShell(WorkingFolder() + "help.txt")) {
    MessageBox("无法打开帮助文件help.txt，请安装文本查看器。", kPromptCaption,
               MB_OK | MB_ICONINFORMATION);
  }
}

void TfrmMain::actExitExecute(TObject*) {
  Close();
}

void TfrmMain::actLinkToRodaviaExecute(TObject*) {
  OpenWithShell(ClickThroughPrefix() + HomeSiteURL() + "/");
}

void TfrmMain::btnHomeClick(TObject*) {
  // The same address as HomeSiteURL() plus "/", built from the host directly.
  OpenWithShell(ClickThroughPrefix() + "http://" + PortalHost() + "/");
}

void TfrmMain::btnFeedbackClick(TObject*) {
  mailFeedBack->Send();
}

void TfrmMain::btnShareClick(TObject*) {
  mailtofriend->Send();
}

void TfrmMain::btnAboutClick(TObject*) {
  // A new dialog on each click, freed once its modal loop returns.
  auto* about = new TfrmAbout(this);
  about->ShowModal();
  delete about;
}

// Uses the home-site action's handler, the same one OpenHomeSite reaches.
void TfrmMain::Image1Click(TObject* sender) {
  actLinkToRodaviaExecute(sender);
}

void TfrmMain::Image2Click(TObject*) {
  OpenWithShell(ClickThroughPrefix() + MallSiteURL() + "/");
}

void TfrmMain::Image3Click(TObject*) {
  OpenWithShell(ClickThroughPrefix() + NewsSiteURL() + "/");
}

void TfrmMain::Image4Click(TObject*) {
  OpenWithShell(ClickThroughPrefix() + ForumSiteURL() + "/");
}

void TfrmMain::ClearList() {
  listviewNews->Clear();
}

void TfrmMain::EnableList() {
  listviewNews->SetEnabled(true);
}

void TfrmMain::LoadList(const std::string& listFile, const std::vector<bool>& readIcons) {
  TAdvListView& list = *listviewNews;
  // BeginUpdate is matched on both paths: the catch ends the update before rethrowing.
  list.BeginUpdate();
  try {
    list.LoadFromFile(listFile);
    for (size_t r = 0; r < readIcons.size(); ++r) {
      // Row r gets the read icon (1) when readIcons[r] is set and the unread icon (0) otherwise.
      list.SetSubItemImage(static_cast<int>(r), 0, readIcons[r] ? 1 : 0);
    }
    list.AutoSizeColumns();
  } catch (...) {
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
  // Pending messages run first, then the column widths are computed again.
  Application->ProcessMessages();
  list.AutoSizeColumns();
}

int TfrmMain::SelectedRow() const {
  return listviewNews->ItemIndex();
}

void TfrmMain::SelectRow(int row) {
  listviewNews->SetItemIndex(row);
}

void TfrmMain::ShowRowRead(int row) {
  listviewNews->SetSubItemImage(row, 0, 1);
}

void TfrmMain::ShowPage(const std::string& path) {
  htmlviewMain->Navigate(path);
}

void TfrmMain::SetKindLabel(const std::string& label) {
  lblKind->SetCaption(label);
}

// Activates the tab whose bar holds the first item with this tag; the bar's parent is the sheet it
// was placed on in BuildCategoryPanel. An unknown tag leaves the tabs as they are.
void TfrmMain::ShowCategory(int tag) {
  for (TGroupBar* bar : CategoryBars) {
    for (TGroup* group : bar->Groups()) {
      for (TGroupItem* item : group->Items()) {
        if (item->Tag() != tag) continue;
        auto* sheet = static_cast<TTabSheet*>(bar->Parent());
        RzPageControl1->SetActivePageIndex(RzPageControl1->PageIndex(sheet));
        return;
      }
    }
  }
}

void TfrmMain::SetStatusText(const std::string& text) {
  RzFieldStatus_text->SetCaption(text);
}

void TfrmMain::SetHeadline(const std::string& title) {
  lblBigTitle->SetCaption(title);
}

void TfrmMain::StartTicker() {
  TimerBigTitle->SetEnabled(true);
  imageBigTitleRD->Show();
}

// True from the first StartTicker on; nothing in this form disables the timer again.
bool TfrmMain::TickerRunning() const {
  return TimerBigTitle->Enabled();
}

void TfrmMain::SetUpdateEnabled(bool enabled) {
  btnGetXML->SetEnabled(enabled);
}

void TfrmMain::ShowProgress() {
  // Resets to 0 and repositions the panel from the form's current width and height each time it is
  // shown.
  progressGetXML->SetPercent(0);
  TProgressPanel& panel = *panShowGetXMLProgress;
  int left = 0, top = 0;
  PlaceOverWindow(Width(), Height(), panel.Width(), panel.Height(), left, top);
  panel.SetBounds(left, top, panel.Width(), panel.Height());
  panel.Show();
}

void TfrmMain::SetProgress(int percent) {
  progressGetXML->SetPercent(percent);
}

void TfrmMain::HideProgress() {
  panShowGetXMLProgress->Hide();
}

void TfrmMain::SetBusy(bool busy) {
  // Sets the application-wide cursor, which stays until SetBusy(false).
  Application->SetCursor(busy ? crHourGlass : crDefault);
}

void TfrmMain::RunUpdate() {
  // The same path as F5 or the update button: the action's handler calls UpdateFeeds.
  actGetXML->Execute();
}

void TfrmMain::OpenHomeSite() {
  actLinkToRodavia->Execute();
}

void TfrmMain::RestoreFromTray() {
  TrayIcon->RestoreFromTray();
}

void TfrmMain::TrayIconMinimize(TObject*) {
  // News.InTray follows the tray icon's minimize and restore events; FormCreate starts it false.
  News.InTray = true;
}

void TfrmMain::TrayIconRestore(TObject*) {
  News.InTray = false;
}

}  // namespace tidewatch
