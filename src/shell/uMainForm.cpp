#include "shell/uMainForm.h"

#include "app/ActnList.h"
#include "app/Application.h"
#include "app/Menus.h"
#include "app/Timers.h"
#include "news/Catalogue.h"
#include "news/Headlines.h"
#include "news/ItemPage.h"
#include "news/ListBuilder.h"
#include "news/ReadMarks.h"
#include "platform/files/Files.h"
#include "platform/xml/XMLDocument.h"
#include "shell/Portal.h"
#include "shell/common.h"
#include "widgets/AdvListView.h"
#include "widgets/Button.h"
#include "widgets/GroupBar.h"
#include "widgets/HTMLView.h"
#include "widgets/Image.h"
#include "widgets/ImageList.h"
#include "widgets/Label.h"
#include "widgets/PageControl.h"
#include "widgets/Panel.h"
#include "widgets/StatusBar.h"

namespace {
constexpr TColor kBarColour = RGB(0xCB, 0xDE, 0xE7);
constexpr TColor kBodyColour = RGB(0xC4, 0xC4, 0xD9);

template <class T>
T* Place(T* control, TWinControl* parent, int left, int top, int width, int height,
         TAlign align = alNone) {
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (align != alNone) control->SetAlign(align);
  return control;
}
}  // namespace

TfrmMain::TfrmMain(TComponent* owner) : TForm(owner), xmlDocument_(new TXMLDocument) {
  BeginLoading();
  BuildLayout();
  EndLoading();
  OnCreate = TNotifyEvent(this, &TfrmMain::FormCreate);
  OnCloseQuery = TEvent<TObject*, bool&>(this, &TfrmMain::FormCloseQuery);
  DoCreate();
}

TfrmMain::~TfrmMain() {
  DestroyComponents();
  delete xmlDocument_;
}

void TfrmMain::BuildLayout() {
  SetName("frmMain");
  SetCaption("Rodavia - Tidewatch");
  SetClientSize(694, 563);
  CenterOnScreen();
  SetShowHint(true);

  actGetXML = new TAction(this, "更新(&U)", "F5");
  actGetXML->OnExecute = TNotifyEvent(this, &TfrmMain::actGetXMLExecute);
  actHelp = new TAction(this, "帮助(&H)", "F1");
  actHelp->OnExecute = TNotifyEvent(this, &TfrmMain::actHelpExecute);
  actExit = new TAction(this, "退出(&E)");
  actExit->OnExecute = TNotifyEvent(this, &TfrmMain::actExitExecute);
  actLinkToRodavia = new TAction(this, "actLinkToRodavia");
  actLinkToRodavia->OnExecute = TNotifyEvent(this, &TfrmMain::actLinkToRodaviaExecute);

  const std::string pictures = ":/pictures/";
  ImageListBarSmall = new TImageList(this, 16, 16);
  for (int i = 0; i <= 16; ++i) {
    ImageListBarSmall->AddFile(pictures + "category" + ZeroPad(i, 2) + ".png");
  }
  ImageListView = new TImageList(this, 16, 16);
  ImageListView->AddFile(pictures + "unread.png");
  ImageListView->AddFile(pictures + "read.png");

  TimerBigTitle = new TTimer(this);
  TimerBigTitle->SetEnabled(false);
  TimerBigTitle->SetInterval(5000);

  RzPanel3 = Place(new TPanel(this), this, 0, 0, 694, 48, alTop);
  RzPanel3->SetColor(kBarColour);
  btnGetXML = Place(new TButton(this), RzPanel3, 8, 6, 80, 37);
  btnGetXML->SetAction(actGetXML);
  btnHelp = Place(new TButton(this), RzPanel3, 95, 6, 80, 37);
  btnHelp->SetAction(actHelp);

  RzStatusBar = Place(new TPanel(this), this, 0, 544, 694, 19, alBottom);
  RzFieldStatus_text = Place(new TStatusPane(this), RzStatusBar, 0, 0, 319, 19, alLeft);
  RzClockStatus = Place(new TStatusPane(this), RzStatusBar, 521, 0, 173, 19, alRight);
  RzClockStatus->SetCentered(true);
  RzStatusPane1 = Place(new TStatusPane(this), RzStatusBar, 319, 0, 202, 19, alClient);

  RzPanel1 = Place(new TPanel(this), this, 0, 48, 694, 496, alClient);
  RzPanel1->SetColor(kBodyColour);
  BuildCategoryPanel();
  RzPanel2 = Place(new TPanel(this), RzPanel1, 180, 458, 514, 38, alBottom);
  RzPanel2->SetColor(kBodyColour);
  BuildReadingArea();

  News.listviewNews = listviewNews;
  News.htmlviewMain = htmlviewMain;
  News.lblKind = lblKind;
  News.lblBigTitle = lblBigTitle;
  News.imageBigTitleRD = imageBigTitleRD;
  News.RzFieldStatus_text = RzFieldStatus_text;
  News.TimerBigTitle = TimerBigTitle;
  News.actGetXML = actGetXML;
  News.actLinkToRodavia = actLinkToRodavia;
  News.XMLDocument = xmlDocument_;
}

void TfrmMain::BuildCategoryPanel() {
  RzPageControl1 = Place(new TPageControl(this), RzPanel1, 0, 0, 180, 458, alLeft);
  RzPageControl1->SetTabSize(47, 18);
  auto* tabNews = new TTabSheet(RzPageControl1, "新闻");
  auto* tabModels = new TTabSheet(RzPageControl1, "车型");
  auto* tabBuy = new TTabSheet(RzPageControl1, "买车");
  auto* tabBbs = new TTabSheet(RzPageControl1, "BBS");

  RzGroupBar2 = Place(new TGroupBar(this), tabNews, 6, 6, 158, 235);
  RzGroupBar4 = Place(new TGroupBar(this), tabModels, 6, 6, 158, 419);
  RzGroupBar3 = Place(new TGroupBar(this), tabBuy, 6, 6, 158, 133);
  RzGroupBar1 = Place(new TGroupBar(this), tabBbs, 6, 6, 158, 133);
  for (TGroupBar* bar : {RzGroupBar1, RzGroupBar2, RzGroupBar3, RzGroupBar4}) {
    bar->SetSmallImages(ImageListBarSmall);
  }

  struct GroupPlace {
    TGroupBar* bar;
    const char* caption;
    TColor color;
    int height;
    std::vector<int> tags;
  };
  const GroupPlace groups[] = {
      {RzGroupBar2, "汽车要闻", RGB(0xB9, 0xB9, 0xFF), 108, {1, 2, 3, 4}},
      {RzGroupBar2, "各地新闻", RGB(0xB9, 0xB9, 0xFF), 88, {12, 13, 14}},
      {RzGroupBar3, "报价信息", RGB(0x97, 0xCB, 0xFF), 108, {5, 6, 7, 8}},
      {RzGroupBar1, "车迷论坛", RGB(0xC8, 0xE3, 0xE3), 108, {9, 10, 11, 15}},
  };
  for (const GroupPlace& place : groups) {
    TGroup* group = place.bar->AddGroup(place.caption, place.color, place.height);
    for (int tag : place.tags) {
      const TCategory& category = *FindCategory(tag);
      TGroupItem* item = group->AddItem(category.ItemCaption, category.ImageIndex, tag);
      item->OnClick = TNotifyEvent(this, &TfrmMain::item01_Click);
    }
  }
  RzGroupBar4->AddGroup("国产车型", RGB(0xFF, 0xD0, 0xD0), 190);
  RzGroupBar4->AddGroup("国外车型", RGB(0xFF, 0xD0, 0xD0), 190);
}

void TfrmMain::BuildReadingArea() {
  paneUpper = Place(new TPanel(this), RzPanel1, 180, 0, 514, 175, alTop);
  paneLower = Place(new TPanel(this), RzPanel1, 180, 182, 514, 276, alClient);

  RzPanel4 = Place(new TPanel(this), paneUpper, 0, 0, 514, 26, alTop);
  RzPanel4->SetColor(kBarColour);
  RzLabel1 = Place(new TLabel(this), RzPanel4, 6, 9, 84, 14);
  RzLabel1->SetCaption("您正在看的是：");
  lblKind = Place(new TLabel(this), RzPanel4, 90, 3, 400, 22);
  lblKind->SetFont(TFont{"黑体", 20, clNavy, 0});
  lblKind->SetShadowColor(clSilver);
  lblKind->SetCaption("汽车要闻-热门新闻");

  listviewNews = Place(new TAdvListView(this), paneUpper, 0, 26, 514, 149, alClient);
  listviewNews->SetColor(clWindow);
  listviewNews->SetItemHeight(16);
  listviewNews->SetHeaderLook(13, 8454143, TFont{"MS Sans Serif", 11, clWindowText, 0});
  listviewNews->SetSmallImages(ImageListView);
  listviewNews->AddColumn("", 10);
  listviewNews->AddColumn("标题", 280);
  listviewNews->AddColumn("日期", 150);
  listviewNews->OnClick = TNotifyEvent(this, &TfrmMain::listviewNewsClick);
  listviewNews->OnDrawItemProp = TDrawItemPropEvent(this, &TfrmMain::listviewNewsDrawItemProp);
  popmenuListview = new TPopupMenu(this);
  N3 = new TMenuItem(popmenuListview, actGetXML);
  H1 = new TMenuItem(popmenuListview, actHelp);
  listviewNews->SetPopupMenu(popmenuListview);

  tabBottomInfo1 = Place(new TPanel(this), paneLower, 0, 246, 514, 30, alBottom);
  tabBottomInfo1->SetColor(kBarColour);
  imageBigTitleRD = Place(new TImage(this), tabBottomInfo1, 3, 4, 18, 18);
  imageBigTitleRD->SetCursor(crHandPoint);
  imageBigTitleRD->SetHint("鼠标点击，直接上Rodavia\r\n查看此条新闻！");
  imageBigTitleRD->SetShowHint(true);
  imageBigTitleRD->Hide();
  lblBigTitle = Place(new TLabel(this), tabBottomInfo1, 24, 3, 480, 24);
  lblBigTitle->SetFont(TFont{"黑体", 20, clRed, 0});
  lblBigTitle->SetShadowColor(clSilver);
  lblBigTitle->SetCursor(crHandPoint);
  lblBigTitle->SetHint("汽车要闻");
  lblBigTitle->SetShowHint(true);
  lblBigTitle->SetCaption("新车、报价、买车、新闻尽在Rodavia");

  htmlviewMain = Place(new THTMLView(this), paneLower, 0, 0, 514, 246, alClient);
}

void TfrmMain::FormCreate(TObject*) {
  listviewNews->SetEnabled(false);
  htmlviewMain->Navigate(WelcomePagePath());
  RzFieldStatus_text->SetCaption("感谢使用Rodavia - Tidewatch");
  News.InTray = false;
  News.CurrentTag = 1;
  std::string firstFeed = ProgramFolder() + "db/file01.xml";
  if (FileExists(firstFeed)) LoadHeadlines(News);
  News.SettingsPath = ProgramFolder() + "tidewatch.ini";
  if (FileExists(News.SettingsPath)) {
    TimerBigTitle->SetInterval(ReadIniInteger(News.SettingsPath, "BigTitle", "Timer", 5000));
  }
  News.HeadlineIndex = 0;
  News.Headlines[0].Link = HomeSiteURL();
  News.ReadMarks.Load(ProgramFolder() + "ReadState.ini");
  if (FileExists(firstFeed)) ShowCategoryList(News, 1, firstFeed);
}

void TfrmMain::FormCloseQuery(TObject*, bool& canClose) {
  News.ReadMarks.Save(ProgramFolder() + "ReadState.ini");
  canClose = true;
}

void TfrmMain::item01_Click(TObject* sender) {
  auto* item = static_cast<TGroupItem*>(sender);
  PickCategory(News, item->Tag(), item->Group()->Caption() + "-" + item->Caption());
}

void TfrmMain::listviewNewsClick(TObject*) {
  ClickRow(News);
}

void TfrmMain::listviewNewsDrawItemProp(TObject*, int itemindex, int subitemindex, unsigned,
                                        TBrush&, TFont& font, const std::string&) {
  DrawItemProp(News, itemindex, subitemindex, font);
}

void TfrmMain::actGetXMLExecute(TObject*) {}

void TfrmMain::actHelpExecute(TObject*) {
  OpenWithShell(WorkingFolder() + "help.txt");
}

void TfrmMain::actExitExecute(TObject*) {
  Close();
}

void TfrmMain::actLinkToRodaviaExecute(TObject*) {
  OpenWithShell(ClickThroughPrefix() + HomeSiteURL() + "/");
}
