/*
 * Turns a tagged caption into lines of coloured, styled runs for a rich-text label and keeps the
 * label's lines in step with its caption and font. ParseRichCaption splits the caption at line
 * feeds and, within each line, at bracketed tags that ApplyTag turns into a new colour or style.
 * Colour and style carry over from one line to the next. The label reparses on construction, on
 * each caption change and on each font change, so a DEF tag follows the current font.
 */
#include "shell/acRichLabel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace tidewatch {

namespace {
struct TNamedColour {
  const char* Name;
  TColor Color;
};

// The sixteen basic colours of HTML 4.
constexpr std::array<TNamedColour, 16> kColours{{
    {"BLACK", RGB(0x00, 0x00, 0x00)},
    {"MAROON", RGB(0x80, 0x00, 0x00)},
    {"GREEN", RGB(0x00, 0x80, 0x00)},
    {"OLIVE", RGB(0x80, 0x80, 0x00)},
    {"NAVY", RGB(0x00, 0x00, 0x80)},
    {"PURPLE", RGB(0x80, 0x00, 0x80)},
    {"TEAL", RGB(0x00, 0x80, 0x80)},
    {"GRAY", RGB(0x80, 0x80, 0x80)},
    {"SILVER", RGB(0xC0, 0xC0, 0xC0)},
    {"RED", RGB(0xFF, 0x00, 0x00)},
    {"LIME", RGB(0x00, 0xFF, 0x00)},
    {"YELLOW", RGB(0xFF, 0xFF, 0x00)},
    {"BLUE", RGB(0x00, 0x00, 0xFF)},
    {"FUCHSIA", RGB(0xFF, 0x00, 0xFF)},
    {"AQUA", RGB(0x00, 0xFF, 0xFF)},
    {"WHITE", RGB(0xFF, 0xFF, 0xFF)},
}};

// Tags compare case-insensitively, so [red] gives RED. A style tag replaces the whole style: [BU]
// gives bold with underline, [X] or an empty [] clears it, and the colour stays.
void ApplyTag(std::string tag, const TFont& font, TColor& color, unsigned& style) {
  std::transform(tag.begin(), tag.end(), tag.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (tag == "DEF" || tag == "DEFAULT") {
    color = font.Color;
    style = font.Style;
    return;
  }
  for (const TNamedColour& named : kColours) {
    if (tag == named.Name) {
      color = named.Color;
      return;
    }
  }
  style = 0;
  for (char letter : tag) {
    switch (letter) {
      case 'B':
        style |= fsBold;
        break;
      case 'I':
        style |= fsItalic;
        break;
      case 'S':
        style |= fsStrikeOut;
        break;
      case 'U':
        style |= fsUnderline;
        break;
      default:
        break;
    }
  }
}
}  // namespace

std::vector<TTextLine> ParseRichCaption(const std::string& caption, const TFont& font) {
  std::vector<TTextLine> lines;
  TColor color = font.Color;
  unsigned style = font.Style;
  std::size_t start = 0;
  while (true) {
    std::size_t end = caption.find('\n', start);
    std::string rest = caption.substr(start, end == std::string::npos ? end : end - start);
    // Only a line that ended at a line feed loses a trailing carriage return; a caption ending in
    // a line feed yields one more, empty line.
    if (end != std::string::npos && !rest.empty() && rest.back() == '\r') rest.pop_back();
    TTextLine& line = lines.emplace_back();
    auto show = [&](std::string text) {
      if (!text.empty()) line.push_back({std::move(text), color, style});
    };
    while (true) {
      std::size_t open = rest.find('[');
      // Example: "a[RED]b[" shows "a" in the current colour, then "b[" in red, since the last "["
      // has no "]".
      std::size_t close = open == std::string::npos ? open : rest.find(']', open + 1);
      if (close == std::string::npos) break;
      show(rest.substr(0, open));
      ApplyTag(rest.substr(open + 1, close - open - 1), font, color, style);
      rest.erase(0, close + 1);
    }
    show(std::move(rest));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TacRichLabel::TacRichLabel(TComponent* owner) : TRichText(owner) {
  SetLines(ParseRichCaption(Caption(), Font()));
}

void TacRichLabel::CaptionChanged() {
  SetLines(ParseRichCaption(Caption(), Font()));
}

void TacRichLabel::FontChanged() {
  TRichText::FontChanged();
  SetLines(ParseRichCaption(Caption(), Font()));
}

}  // namespace tidewatch
