#include "news/UpdateCycle.h"

#include <cmath>
#include <optional>

#include "app/Application.h"
#include "app/Forms.h"
#include "http/acHTTP.h"
#include "http/acInet.h"
#include "news/Catalogue.h"
#include "news/Headlines.h"
#include "news/ListBuilder.h"
#include "news/NewsWindow.h"
#include "platform/files/Files.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "platform/xml/XMLDocument.h"
#include "shell/Portal.h"
#include "shell/common.h"
#include "widgets/AdvListView.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/ProgressBar.h"
#include "widgets/StatusBar.h"

namespace {

// The nearest integer, halves to the even one.
int RoundEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

// Clears the downloading mark and enables the button again however the
// update ends.
class TButtonGuard {
 public:
  explicit TButtonGuard(TNewsWindow& window) : window_(window) {}
  ~TButtonGuard() {
    window_.Downloading = false;
    window_.btnGetXML->SetEnabled(true);
  }
  TButtonGuard(const TButtonGuard&) = delete;
  TButtonGuard& operator=(const TButtonGuard&) = delete;

 private:
  TNewsWindow& window_;
};

}  // namespace

std::string FeedURL(int feed) {
  return "http://" + PortalHost() + "/rss/file" + ZeroPad(feed, 2) + ".xml";
}

int ProgressAfter(int feed) {
  return static_cast<int>(std::lround(feed * 100.0 / kFeedCount));
}

void PlaceOverWindow(int windowWidth, int windowHeight, int panelWidth, int panelHeight, int& left,
                     int& top) {
  left = RoundEven((windowWidth - panelWidth) / 2.0);
  top = RoundEven((windowHeight - panelHeight) / 2.0) - 50;
}

std::string HTTPErrorText(int errorCode) {
  switch (errorCode) {
    case 404:
      return "HTTP Error #404: 文件未找到";
    case 500:
      return "HTTP Error #500: 程序执行错误";
    default:
      return "HTTP Error #" + std::to_string(errorCode);
  }
}

void ShowHTTPError(TNewsWindow& window, int errorCode) {
  window.RzFieldStatus_text->SetCaption(HTTPErrorText(errorCode));
}

void RemoveDownloadLeftovers() {
  for (int feed = 1; feed <= kFeedCount; ++feed) RemoveLeftoverTemporaries(FeedFilePath(feed));
}

std::string UpdateDoneText(int failed) {
  if (failed == 0) return "数据文件更新完成！";
  if (failed == kFeedCount) return "数据文件更新失败，请检查网络连接！";
  return "数据文件更新完成，其中" + std::to_string(failed) + "个文件未能更新！";
}

namespace {

// Runs on the HTTP worker: a download replaces a feed only when it is a
// whole XML document; a body the server cut short at its close is not.
void CheckFeed(TObject*, const std::string& fileName, bool& accept) {
  try {
    TXMLDocument().LoadFromFile(fileName);
  } catch (const EXMLDocError&) {
    accept = false;
  }
}

// The fifteen downloads: how many of them gave no new file, or nothing when
// the program began to end meanwhile.
std::optional<int> DownloadFeeds(TNewsWindow& window) {
  TacHTTP& http = *window.acHTTP;
  http.OnCheckOutput = &CheckFeed;
  int failed = 0;
  for (int feed = 1; feed <= kFeedCount; ++feed) {
    http.URL = FeedURL(feed);
    http.OutputFileName = FeedFilePath(feed);
    const bool started = !ApplicationTerminating() && http.StartTransfer();
    if (ApplicationTerminating()) {
      // The window has closed: the transfer in flight is dropped rather than
      // waited for, and no other starts.
      http.AbortTransfer();
      return std::nullopt;
    }
    if (!started || !http.Succeeded()) ++failed;
    window.progressGetXML->SetPercent(ProgressAfter(feed));
  }
  return failed;
}

}  // namespace

void UpdateFeeds(TNewsWindow& window) {
  if (window.Downloading) return;
  if (!InternetConnected()) {
    MessageBox("本软件检测到您的网络未连通，请确认您已经连接到internet！", "提示",
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (window.InTray) window.RestoreFromTray(window.Form);
  {
    TButtonGuard guard(window);
    window.btnGetXML->SetEnabled(false);
    window.progressGetXML->SetPercent(0);
    TProgressPanel& panel = *window.panShowGetXMLProgress;
    int left = 0, top = 0;
    PlaceOverWindow(window.Form->Width(), window.Form->Height(), panel.Width(), panel.Height(),
                    left, top);
    panel.SetBounds(left, top, panel.Width(), panel.Height());
    panel.Show();
    window.RzFieldStatus_text->SetCaption("正在下载最新数据！");
    Application->SetCursor(crHourGlass);

    window.Downloading = true;
    RemoveDownloadLeftovers();
    const std::optional<int> failed = DownloadFeeds(window);
    window.Downloading = false;

    Application->SetCursor(crDefault);
    panel.Hide();
    if (!failed) return;
    window.RzFieldStatus_text->SetCaption(UpdateDoneText(*failed));
    window.listviewNews->Clear();
    window.CurrentTag = 1;
    window.lblKind->SetCaption(KindLabel(*FindCategory(1)));
    ShowCategoryList(window, 1, WorkingFolder() + "db/" + "file01.xml");
  }
  LoadHeadlines(window);
}
