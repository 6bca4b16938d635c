/*
 * Declares the main window, which is both a form and the TNewsView that the News operations call
 * back into. The form handlers, such as the actions, buttons, images, timer, tray icon and list
 * events, respond to the user. The overrides after them are the window's answers: filling and
 * selecting the list, showing a page, and setting labels, status, progress, the ticker and the
 * busy state. TNewsWindow News is the shared state that both sides act on. The private Build
 * methods each set up one part of the window, such as the commands, image lists, bars, reading
 * area, status bar and progress panel.
 */
#pragma once

#include <string>
#include <vector>

#include "app/Forms.h"
#include "news/NewsView.h"
#include "news/NewsWindow.h"
#include "widgets/AdvListView.h"

namespace tidewatch {

// Forward declarations are enough here because the class holds only pointers to these types. Any
// code that calls their members must include their headers itself.
class TAction;
class TAdvListView;
class TBalloonHints;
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
class TProgressBar;
class TProgressPanel;
class TMenuItem;
class TSplitter;
class TStatusClock;
class TStatusPane;
class TTabSheet;
class TStream;
class TTimer;
class TURLLabel;
class TacHTTP;
class TacTrayIcon;
class TXMLDocument;
class TacOnlyOne;
class TRzSendMessage;

// The main window: its layout, the handlers that call into the News
// operations, and its answers to what they ask of it.
class TfrmMain : public TForm, public TNewsView {
 public:
  explicit TfrmMain(TComponent* owner);
  ~TfrmMain() override;

  // What the News operations work on: this window and the run's state.
  TNewsWindow News;

  TPanel* RzPanel3;
  TButton* btnGetXML;
  TButton* btnHelp;
  TImage* Image5;
  TPanel* RzPanel1;
  TPageControl* RzPageControl1;
  // One bar a category tab, in tab order; the first three by their names too.
  std::vector<TGroupBar*> CategoryBars;
  TGroupBar* RzGroupBar1;
  TGroupBar* RzGroupBar2;
  TGroupBar* RzGroupBar3;
  TGroupBar* RzGroupBar4;
  TImage* Image1;
  TImage* Image2;
  TImage* Image3;
  TImage* Image4;
  TImage* Image7;
  TImage* Image8;
  TPanel* RzPanel2;
  TButton* btnShare;
  TButton* btnFeedback;
  TButton* btnAbout;
  TButton* btnHome;
  TSplitter* RzSplitter1;
  TPanel* RzPanel4;
  TLabel* RzLabel1;
  TLabel* lblKind;
  TAdvListView* listviewNews;
  TPageControl* RzPageControl3;
  TTabSheet* tabInfo1;
  THTMLView* htmlviewMain;
  TPageControl* RzPageControl2;
  TTabSheet* tabBottomInfo1;
  TImage* imageBigTitleRD;
  TLabel* lblBigTitle;
  TPanel* RzStatusBar;
  TStatusPane* RzFieldStatus_text;
  TStatusPane* RzStatusPane1;
  TStatusClock* RzClockStatus;
  TProgressPanel* panShowGetXMLProgress;
  TLabel* lblGetXMLProgress;
  TProgressBar* progressGetXML;
  TBalloonHints* RzBalloonHints1;
  TImageList* ImageListBarSmall;
  TImageList* ImageListView;
  TTimer* TimerBigTitle;
  TacHTTP* acHTTP;
  TacOnlyOne* OnlyOne;
  TRzSendMessage* mailFeedBack;
  TRzSendMessage* mailtofriend;
  TURLLabel* RzURLLabel[16];
  TAction* actGetXML;
  TAction* actHelp;
  TAction* actExit;
  TAction* actLinkToRodavia;
  TPopupMenu* popmenuListview;
  TMenuItem* N3;
  TMenuItem* H1;
  TPopupMenu* PopupMenuSystemTray;
  TMenuItem* mnuMax;
  TMenuItem* mnuMIn;
  TMenuItem* mnuGetxml;
  TMenuItem* H2;
  TMenuItem* E1;
  TacTrayIcon* TrayIcon;

  void FormCreate(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void OnlyOneAlreadyExist(TObject* sender);
  void item01_Click(TObject* sender);
  // TAdvListView calls Click both on a mouse click on an item and when a key moves the current
  // row. A handler attached to it therefore runs in both cases.
  void listviewNewsClick(TObject* sender);
  // The key arrives by reference, and only for unmodified Enter or Space. If the handler sets it
  // to 0, the list treats the press as consumed and skips its own key handling.
  void listviewNewsKeyDown(TObject* sender, int& key);
  // Matches the list's OnDrawItemProp hook. The item index is the row's position in the loaded
  // file, not its place on screen, and the subitem index is the column minus one. The brush and
  // font come in already set to the list's defaults. For a selected row, the list replaces
  // whatever colours the handler sets with the highlight colours.
  void listviewNewsDrawItemProp(TObject* sender, int itemindex, int subitemindex,
                                TOwnerDrawState state, TBrush& brush, TFont& font,
                                const std::string& itemText);
  void actGetXMLExecute(TObject* sender);
  void actHelpExecute(TObject* sender);
  void actExitExecute(TObject* sender);
  void actLinkToRodaviaExecute(TObject* sender);
  void btnHomeClick(TObject* sender);
  void btnAboutClick(TObject* sender);
  void btnFeedbackClick(TObject* sender);
  void btnShareClick(TObject* sender);
  void Image1Click(TObject* sender);
  void Image2Click(TObject* sender);
  void Image3Click(TObject* sender);
  void Image4Click(TObject* sender);
  void acHTTP_Error(TObject* sender, int errorCode, TStream* stream);
  void TimerBigTitleTimer(TObject* sender);
  void lblBigTitleClick(TObject* sender);
  void imageBigTitleRDClick(TObject* sender);
  void TrayIconMinimize(TObject* sender);
  void TrayIconRestore(TObject* sender);

  // From here on these are the TNewsView overrides, which the News operations use to act on this
  // window. A row number here means the row's position in the loaded file.
  void ClearList() override;
  void EnableList() override;
  void LoadList(const std::string& listFile, const std::vector<bool>& readIcons) override;
  int SelectedRow() const override;
  void SelectRow(int row) override;
  void ShowRowRead(int row) override;
  void ShowPage(const std::string& path) override;
  void SetKindLabel(const std::string& label) override;
  void ShowCategory(int tag) override;
  void SetStatusText(const std::string& text) override;
  void SetHeadline(const std::string& title) override;
  void StartTicker() override;
  bool TickerRunning() const override;
  void SetUpdateEnabled(bool enabled) override;
  void ShowProgress() override;
  void SetProgress(int percent) override;
  void HideProgress() override;
  void SetBusy(bool busy) override;
  void RunUpdate() override;
  void OpenHomeSite() override;
  void RestoreFromTray() override;

 private:
  void BuildCommands();
  void BuildTrayIcon();
  void BuildImageLists();
  void BuildComponents();
  void BuildTopBar();
  void BuildCategoryPanel();
  void BuildBottomBar();
  void BuildReadingArea();
  void BuildStatusBar();
  void BuildProgressPanel();
  void BuildModelLinks();
  TXMLDocument* xmlDocument_;
  // The pointer rests on the headline: the ticker leaves it alone.
  bool headlineHeld_ = false;
};

}  // namespace tidewatch
