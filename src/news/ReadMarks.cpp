#include "news/ReadMarks.h"

#include "app/SysUtils.h"
#include "common/common.h"
#include "news/NewsView.h"
#include "news/NewsWindow.h"
#include "platform/files/Files.h"
#include "platform/profile/Profile.h"

namespace tidewatch {

bool TReadMarks::IsRead(int category, int row) const {
  return category >= 0 && category < kCategories && row >= 0 && row < kRows &&
         marks_[category][row];
}

void TReadMarks::MarkRead(int category, int row) {
  if (category >= 0 && category < kCategories && row >= 0 && row < kRows) {
    marks_[category][row] = true;
  }
}

void TReadMarks::Load(const std::string& path) {
  RemoveLeftoverTemporaries({path});
  // One reading of the file for all 1071 values: opening it for each cost
  // more than the rest of the start-up's data steps together.
  TProfile profile(path);
  for (int c = 0; c < kCategories; ++c) {
    for (int r = 0; r < kRows; ++r) {
      marks_[c][r] = ParseIniInteger(profile.Get(std::to_string(c), std::to_string(r), ""), 0) != 0;
    }
  }
}

void TReadMarks::Save(const std::string& path) const {
  // The file is read once and replaced once with every mark in it: a write
  // per mark took seconds, and a program killed meanwhile kept only some.
  TProfile profile(path);
  bool any = false;
  for (int c = 0; c < kCategories; ++c) {
    for (int r = 0; r < kRows; ++r) {
      if (!marks_[c][r]) continue;
      profile.Set(std::to_string(c), std::to_string(r), "1");
      any = true;
    }
  }
  if (any && (!profile.Readable() || !profile.Write(path))) {
    throw Exception(Format("Unable to write to %s", path));
  }
}

std::string ReadStatePath() {
  return ProgramFolder() + "ReadState.ini";
}

void MarkRowRead(TNewsWindow& window, int row) {
  window.ReadMarks.MarkRead(window.CurrentTag, row);
  window.View->ShowRowRead(row);
}

void DrawItemProp(const TNewsWindow& window, int itemindex, int subitemindex, TFont& font) {
  if (itemindex < 0) return;
  if (subitemindex == 0) {
    font.Color = window.ReadMarks.IsRead(window.CurrentTag, itemindex) ? clNavy : clBlack;
  } else if (subitemindex == 1) {
    font.Color = clTeal;
  }
}

}  // namespace tidewatch
