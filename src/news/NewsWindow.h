#pragma once

#include <string>

#include "news/Headlines.h"
#include "news/ReadMarks.h"

class TAction;
class TAdvListView;
class THTMLView;
class TImage;
class TLabel;
class TStatusPane;
class TTimer;
class TXMLDocument;

// The main window as the News operations see it: the controls they fill and
// the state the window keeps for the whole run. Touched on the main thread only.
struct TNewsWindow {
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

  int CurrentTag = 1;
  int HeadlineIndex = 0;
  THeadlines Headlines;
  bool InTray = false;
  TReadMarks ReadMarks;
  std::string SettingsPath;
};
