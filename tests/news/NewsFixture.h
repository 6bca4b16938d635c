#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "news/NewsView.h"
#include "news/NewsWindow.h"
#include "platform/xml/XMLDocument.h"
#include "support/Fakes.h"

namespace tidewatch {

// The main window as the News operations see it, recording what they ask.
class TRecordingView : public TNewsView {
 public:
  void ClearList() override;
  void EnableList() override { ListEnabled = true; }
  void LoadList(const std::string& listFile, const std::vector<bool>& readIcons) override;
  int SelectedRow() const override { return Selected; }
  void SelectRow(int row) override { Selected = row; }
  void ShowRowRead(int row) override { RowsShownRead.insert(row); }
  void ShowPage(const std::string& path) override { Pages.push_back(path); }
  void SetKindLabel(const std::string& label) override { KindLabel = label; }
  void ShowCategory(int tag) override { CategoryShown = tag; }
  void SetStatusText(const std::string& text) override { StatusTexts.push_back(text); }
  void SetHeadline(const std::string& title) override { Headline = title; }
  void StartTicker() override { Ticking = true; }
  bool TickerRunning() const override { return Ticking; }
  void SetUpdateEnabled(bool enabled) override { UpdateEnabled = enabled; }
  void ShowProgress() override { Progress = {0}; }
  void SetProgress(int percent) override { Progress.push_back(percent); }
  void HideProgress() override { Progress.clear(); }
  void SetBusy(bool busy) override { Busy = busy; }
  void RunUpdate() override { ++Updates; }
  void OpenHomeSite() override { ++HomeSiteOpens; }
  void RestoreFromTray() override { ++Restores; }

  int ListClears = 0;
  bool ListEnabled = false;
  // The list file last loaded, and the icons given with it.
  std::string ListFile;
  std::vector<bool> ReadIcons;
  int Selected = -1;
  std::set<int> RowsShownRead;
  std::vector<std::string> Pages;
  std::string KindLabel;
  int CategoryShown = 0;
  std::vector<std::string> StatusTexts;
  std::string Headline;
  bool Ticking = false;
  bool UpdateEnabled = true;
  std::vector<int> Progress;
  bool Busy = false;
  int Updates = 0;
  int HomeSiteOpens = 0;
  int Restores = 0;
};

// The News operations' state over a recording view, in a program folder laid
// out as shipped, with message boxes and the desktop faked.
class NewsTest : public testing::Test {
 public:
  // One item of a feed, its link and description made from its title.
  static std::string Item(const std::string& title, const std::string& date,
                          const std::string& extra = "");

 protected:
  NewsTest();
  ~NewsTest() override;

  // Writes a GBK feed declared "gb2312" whose channel ends in `items`.
  void WriteFeed(const std::string& relativePath, const std::string& items);
  // The lines of a GBK text file of the program folder, as UTF-8.
  std::vector<std::string> Lines(const std::string& relativePath) const;

  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TFakeShell shell;
  TRecordingView view;
  TXMLDocument document;
  TNewsWindow window;
};

}  // namespace tidewatch
