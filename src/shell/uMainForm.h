#pragma once

#include <string>

#include "app/Forms.h"
#include "news/NewsWindow.h"

class TAction;
class TAdvListView;
class TButton;
class TGroupBar;
class TGroupItem;
class THTMLView;
class TImage;
class TImageList;
class TLabel;
class TPageControl;
class TPanel;
class TPopupMenu;
class TMenuItem;
class TStatusPane;
class TTimer;
class TXMLDocument;

// The main window: its layout and the handlers that call into the News
// operations.
class TfrmMain : public TForm {
 public:
  explicit TfrmMain(TComponent* owner);
  ~TfrmMain() override;

  // What the News operations work on: the controls below and the run's state.
  TNewsWindow News;

  TPanel* RzPanel3;
  TButton* btnGetXML;
  TButton* btnHelp;
  TPanel* RzPanel1;
  TPageControl* RzPageControl1;
  TGroupBar* RzGroupBar1;
  TGroupBar* RzGroupBar2;
  TGroupBar* RzGroupBar3;
  TGroupBar* RzGroupBar4;
  TPanel* RzPanel2;
  TPanel* paneUpper;
  TPanel* paneLower;
  TPanel* RzPanel4;
  TLabel* RzLabel1;
  TLabel* lblKind;
  TAdvListView* listviewNews;
  THTMLView* htmlviewMain;
  TPanel* tabBottomInfo1;
  TImage* imageBigTitleRD;
  TLabel* lblBigTitle;
  TPanel* RzStatusBar;
  TStatusPane* RzFieldStatus_text;
  TStatusPane* RzStatusPane1;
  TStatusPane* RzClockStatus;
  TImageList* ImageListBarSmall;
  TImageList* ImageListView;
  TTimer* TimerBigTitle;
  TAction* actGetXML;
  TAction* actHelp;
  TAction* actExit;
  TAction* actLinkToRodavia;
  TPopupMenu* popmenuListview;
  TMenuItem* N3;
  TMenuItem* H1;

  void FormCreate(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void item01_Click(TObject* sender);
  void listviewNewsClick(TObject* sender);
  void listviewNewsDrawItemProp(TObject* sender, int itemindex, int subitemindex, unsigned state,
                                TBrush& brush, TFont& font, const std::string& itemText);
  void actGetXMLExecute(TObject* sender);
  void actHelpExecute(TObject* sender);
  void actExitExecute(TObject* sender);
  void actLinkToRodaviaExecute(TObject* sender);

 private:
  void BuildLayout();
  void BuildCategoryPanel();
  void BuildReadingArea();
  TXMLDocument* xmlDocument_;
};
