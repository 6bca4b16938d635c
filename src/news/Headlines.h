#pragma once

#include <array>
#include <string>

namespace tidewatch {

struct TNewsWindow;

// One headline of feed 01. The title holds at most 60 bytes in the ANSI
// code page, as the label it feeds was sized for.
struct TBigTitle {
  std::string Title;
  std::string Description;
  std::string Link;
};

// Slot 0 is the default headline, slots 1 to 30 the first items of feed 01.
using THeadlines = std::array<TBigTitle, 31>;

// The first 60 bytes of `title` in the ANSI code page, as UTF-8. A double-byte
// character the cut would split is dropped whole.
std::string CutTitle(const std::string& title);

// The pick of a tick: a slot from 1 to 29, all equally likely, from a
// generator seeded anew from the clock (slot 30 is loaded but never shown).
int PickHeadline();

// Fills slots 1 to 30 from feed 01 under the working folder, then starts
// the ticker and shows the headline icon. Throws, changing nothing, when
// the feed is missing or not well formed.
void LoadHeadlines(TNewsWindow& window);

// A tick of the ticker: a slot picked at random and its title shown. An
// error here is dropped without a word.
void TickHeadline(TNewsWindow& window);
// The label: the headline's item in the item pane, or the portal's home page
// while no headlines are loaded.
void ClickHeadline(TNewsWindow& window);
// The icon: the headline's item in the web browser, or the portal's home page.
void ClickHeadlineIcon(TNewsWindow& window);

}  // namespace tidewatch
