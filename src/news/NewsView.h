#pragma once

#include <string>
#include <vector>

namespace tidewatch {

// What the News operations ask of the main window. The main window answers
// with its controls; the News tests answer with a recording fake.
class TNewsView {
 public:
  virtual ~TNewsView() = default;

  // The list: emptied of rows and columns; enabled; filled from a list file
  // with the first rows' icons set from `readIcons`; its selected row, by
  // feed position (-1 for none); a row's icon turned to "read".
  virtual void ClearList() = 0;
  virtual void EnableList() = 0;
  virtual void LoadList(const std::string& listFile, const std::vector<bool>& readIcons) = 0;
  virtual int SelectedRow() const = 0;
  virtual void SelectRow(int row) = 0;
  virtual void ShowRowRead(int row) = 0;

  // The page view shows a local file.
  virtual void ShowPage(const std::string& path) = 0;
  virtual void SetKindLabel(const std::string& label) = 0;
  // The category panel brings a category's tab and entry into view.
  virtual void ShowCategory(int tag) = 0;
  virtual void SetStatusText(const std::string& text) = 0;

  // The headline line: its title, and its ticker (the timer with the icon).
  virtual void SetHeadline(const std::string& title) = 0;
  virtual void StartTicker() = 0;
  virtual bool TickerRunning() const = 0;

  // An update's button, its progress panel over the window and the busy
  // cursor.
  virtual void SetUpdateEnabled(bool enabled) = 0;
  virtual void ShowProgress() = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void HideProgress() = 0;
  virtual void SetBusy(bool busy) = 0;

  // The window's commands that News runs: the update, the portal's home page.
  virtual void RunUpdate() = 0;
  virtual void OpenHomeSite() = 0;
  // Brings the window back from the notification area.
  virtual void RestoreFromTray() = 0;
};

}  // namespace tidewatch
