/*
 * Loads up to 30 headlines from feed 01 into the window's table, shows a random one in the ticker
 * and opens the shown headline when clicked. LoadHeadlines fills slots from 1 upward. TickHeadline
 * picks a slot through the window and shows its title. The click handlers read
 * window.HeadlineIndex, so they open whichever slot the last tick chose, or the home site while
 * the ticker is not running.
 */
#include "news/Headlines.h"

#include <chrono>
#include <random>
#include <vector>

#include "common/Portal.h"
#include "common/common.h"
#include "news/Catalogue.h"
#include "news/ItemPage.h"
#include "news/NewsView.h"
#include "news/NewsWindow.h"
#include "platform/codepage/CodePage.h"
#include "platform/xml/XMLDocument.h"

namespace tidewatch {

std::string CutTitle(const std::string& title) {
  std::string ansi = ToAnsi(title);
  // Length is measured in ANSI bytes, but a short title is returned untouched.
  if (ansi.size() <= 60) return title;
  size_t end = 0;
  while (end < 60) {
    // A byte of 0x81 or above is taken as the lead of a two-byte character. With 59 bytes taken
    // and a lead byte next, the cut stops at 59 rather than split the character.
    size_t width = static_cast<unsigned char>(ansi[end]) >= 0x81 ? 2 : 1;
    if (end + width > 60) break;
    end += width;
  }
  return FromAnsi(ansi.substr(0, end));
}

void LoadHeadlines(TNewsWindow& window) {
  TXMLDocument& document = *window.XMLDocument;
  document.LoadFromFile(FeedFilePath(1));
  // Items are searched for under the first child of the document element.
  TXMLNode item = document.DocumentElement().FirstChild().FindChild("item");
  // Read everything first, so a broken item leaves the table as it was.
  std::vector<TBigTitle> loaded;
  for (; item && loaded.size() < 30; item = item.NextSibling()) {
    loaded.push_back({CutTitle(item.Child("title").Text()), item.Child("description").Text(),
                      item.Child("link").Text()});
  }
  // Slots past the loaded count keep their earlier contents. Slot 0 is never touched.
  for (size_t k = 0; k < loaded.size(); ++k) window.Headlines[k + 1] = std::move(loaded[k]);
  window.View->StartTicker();
}

int PickHeadline() {
  std::mt19937 generator(
      static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
  // A fresh generator is seeded on each call, so two calls within one clock tick return the same
  // slot.
  return std::uniform_int_distribution<int>(1, 29)(generator);
}

void TickHeadline(TNewsWindow& window) {
  try {
    window.HeadlineIndex = window.PickHeadline();
    window.View->SetHeadline(window.Headlines.at(window.HeadlineIndex).Title);
  } catch (...) {
  }
}

void ClickHeadline(TNewsWindow& window) {
  if (!window.View->TickerRunning()) {
    window.View->OpenHomeSite();
    return;
  }
  const TBigTitle& headline = window.Headlines[window.HeadlineIndex];
  ShowItemPage(window, headline.Description, headline.Link);
}

void ClickHeadlineIcon(TNewsWindow& window) {
  if (!window.View->TickerRunning()) {
    window.View->OpenHomeSite();
    return;
  }
  OpenWithShell(ClickThroughPrefix() + window.Headlines[window.HeadlineIndex].Link);
}

}  // namespace tidewatch
