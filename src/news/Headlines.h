#pragma once

#include <array>
#include <string>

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

// Fills slots 1 to 30 from feed 01 under the working folder, then starts
// the ticker and shows the headline icon. Throws, changing nothing, when
// the feed is missing or not well formed.
void LoadHeadlines(TNewsWindow& window);
