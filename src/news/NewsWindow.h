#pragma once

#include <functional>
#include <string>

#include "app/Events.h"
#include "news/Headlines.h"
#include "news/ReadMarks.h"

class TAction;
class TAdvListView;
class TButton;
class TForm;
class TProgressBar;
class TProgressPanel;
class TacHTTP;
class THTMLView;
class TImage;
class TLabel;
class TStatusPane;
class TTimer;
class TXMLDocument;

// The main window as the News operations see it: the controls they fill and
// the state the window keeps for the whole run. Touched on the main thread only.
struct TNewsWindow {
  TForm* Form = nullptr;
  TAdvListView* listviewNews = nullptr;
  THTMLView* htmlviewMain = nullptr;
  TLabel* lblKind = nullptr;
  TLabel* lblBigTitle = nullptr;
  TImage* imageBigTitleRD = nullptr;
  TStatusPane* RzFieldStatus_text = nullptr;
  TTimer* TimerBigTitle = nullptr;
  TAction* actGetXML = nullptr;
  TAction* actLinkToRodavia = nullptr;
  TXMLDocument* XMLDocument = nullptr;
  TButton* btnGetXML = nullptr;
  TProgressPanel* panShowGetXMLProgress = nullptr;
  TProgressBar* progressGetXML = nullptr;
  TacHTTP* acHTTP = nullptr;
  // Brings the window back from the notification area.
  TNotifyEvent RestoreFromTray;

  int CurrentTag = 1;
  int HeadlineIndex = 0;
  THeadlines Headlines;
  bool InTray = false;
  TReadMarks ReadMarks;
  std::string SettingsPath;
  // Where the ticker's picks come from; tests put a script in its place.
  std::function<int()> PickHeadline = ::PickHeadline;
  // While the feeds download, a further update is not started.
  bool Downloading = false;
};
