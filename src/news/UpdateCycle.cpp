#include "news/UpdateCycle.h"

#include <cmath>
#include <optional>

#include "common/Portal.h"
#include "common/common.h"
#include "http/acHTTP.h"
#include "http/acInet.h"
#include "news/Catalogue.h"
#include "news/Headlines.h"
#include "news/ListBuilder.h"
#include "news/NewsView.h"
#include "news/NewsWindow.h"
#include "platform/files/Files.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "platform/xml/XMLDocument.h"

namespace tidewatch {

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
    window_.View->SetUpdateEnabled(true);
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
  return static_cast<int>(std::lround(feed * 100.0 / Categories().size()));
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
  window.View->SetStatusText(HTTPErrorText(errorCode));
}

void RemoveDownloadLeftovers() {
  std::vector<std::string> feeds;
  for (const TCategory& feed : Categories()) feeds.push_back(FeedFilePath(feed.Tag));
  RemoveLeftoverTemporaries(feeds);
}

std::string UpdateDoneText(int failed) {
  if (failed == 0) return "数据文件更新完成！";
  if (failed == static_cast<int>(Categories().size())) return "数据文件更新失败，请检查网络连接！";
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
  for (const TCategory& category : Categories()) {
    const int feed = category.Tag;
    http.URL = FeedURL(feed);
    http.OutputFileName = FeedFilePath(feed);
    const bool started = !win::ApplicationTerminating() && http.StartTransfer();
    if (win::ApplicationTerminating()) {
      // The window has closed: the transfer in flight is dropped rather than
      // waited for, and no other starts.
      http.AbortTransfer();
      return std::nullopt;
    }
    if (!started || !http.Succeeded()) ++failed;
    window.View->SetProgress(ProgressAfter(feed));
  }
  return failed;
}

}  // namespace

void UpdateFeeds(TNewsWindow& window) {
  if (window.Downloading) return;
  if (!InternetConnected()) {
    MessageBox("本软件检测到您的网络未连通，请确认您已经连接到internet！", kPromptCaption,
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (window.InTray) window.View->RestoreFromTray();
  {
    TButtonGuard guard(window);
    window.View->SetUpdateEnabled(false);
    window.View->ShowProgress();
    window.View->SetStatusText("正在下载最新数据！");
    window.View->SetBusy(true);

    window.Downloading = true;
    RemoveDownloadLeftovers();
    const std::optional<int> failed = DownloadFeeds(window);
    window.Downloading = false;

    window.View->SetBusy(false);
    window.View->HideProgress();
    if (!failed) return;
    window.View->SetStatusText(UpdateDoneText(*failed));
    window.View->ClearList();
    window.CurrentTag = 1;
    window.View->SetKindLabel(KindLabel(*FindCategory(1)));
    window.View->ShowCategory(1);
    ShowCategoryList(window, 1, FeedFilePath(1));
  }
  LoadHeadlines(window);
}

}  // namespace tidewatch
