#pragma once

#include <string>
#include <vector>

#include "app/Controls.h"

namespace tidewatch {

// A piece of a line drawn in one colour and font style.
struct TTextRun {
  std::string Text;
  TColor Color;
  unsigned Style;  // TFontStyle flags

  bool operator==(const TTextRun&) const = default;
};
using TTextLine = std::vector<TTextRun>;

// Lines of coloured runs in a framed box filled with the control's colour,
// with a dotted shadow along its right and bottom edges. The text is not
// wrapped: the height follows the number of lines, and the width grows
// beyond the one it is given when a line needs more room.
class TRichText : public TControl {
 public:
  static constexpr int MarginHorz = 1;
  static constexpr int MarginVert = 5;
  static constexpr int ShadowWidth = 6;

  explicit TRichText(TComponent* owner);

  const std::vector<TTextLine>& Lines() const { return lines_; }
  void SetLines(std::vector<TTextLine> lines);
  // The font's pixel height: the classic fonts the layouts were made with
  // report that as their text height, where the CJK substitutes report a
  // much taller one that would push the text out of its place.
  int LineHeight() const { return Font().Height; }
  // How wide a line is drawn, in pixels.
  int LineWidth(const TTextLine& line) const;
  // Takes the place and the width; the size then follows the lines.
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  void FitToLines();
  std::vector<TTextLine> lines_;
  int layoutWidth_ = 0;
};

}  // namespace tidewatch
