#pragma once

#include <functional>
#include <string>

#include "news/Headlines.h"
#include "news/ReadMarks.h"

namespace tidewatch {

class TNewsView;
class TacHTTP;
class TXMLDocument;

// The main window as the News operations see it: what they ask of it, the
// components they drive and the state it keeps for the whole run. Touched on
// the main thread only.
struct TNewsWindow {
  TNewsView* View = nullptr;
  TXMLDocument* XMLDocument = nullptr;
  TacHTTP* acHTTP = nullptr;

  int CurrentTag = 1;
  int HeadlineIndex = 0;
  THeadlines Headlines;
  bool InTray = false;
  TReadMarks ReadMarks;
  std::string SettingsPath;
  // Where the ticker's picks come from; tests put a script in its place.
  std::function<int()> PickHeadline = tidewatch::PickHeadline;
  // While the feeds download, a further update is not started.
  bool Downloading = false;
};

}  // namespace tidewatch
