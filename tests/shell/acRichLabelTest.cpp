/*
 * Tests for ParseRichCaption and TacRichLabel. A caption splits into lines, and each line is a
 * list of runs that carry text, colour and style. Bracketed tags change the colour or style of the
 * text after them, and "[DEF]" returns to the font passed in. The table test fixes the parsing
 * rules case by case, and a second test uses a font unlike kFont so that "[DEF]" can be told apart
 * from plain. The last two tests check the sixteen colour names and show that the label re-parses
 * and resizes itself whenever its caption or font changes.
 */
#include "shell/acRichLabel.h"

#include <gtest/gtest.h>

using namespace tidewatch;

namespace {
constexpr TColor kNavy = RGB(0, 0, 0x80);
constexpr TColor kRed = RGB(0xFF, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 0xFF);
// kFont's colour is clWindowText and its style is 0, so Plain's defaults describe a run drawn in
// this font's own look.
const TFont kFont{"宋体", 12, clWindowText, 0};

// Plain builds one run, so a case only needs to spell out the colour or style that differs from
// kFont.
TTextRun Plain(const std::string& text, TColor color = clWindowText, unsigned style = 0) {
  return {text, color, style};
}
}  // namespace

TEST(RichCaption, MarkupTable) {
  struct Case {
    std::string caption;
    std::vector<TTextLine> lines;
  };
  // Line breaks are "\r\n" or a lone "\n", while a "\r" without "\n" stays in the text. An empty
  // caption gives one empty line, not none. Tags match without regard to case, and a later tag
  // replaces an earlier one without leaving an empty run. A tag cut by a line break is plain text
  // on both lines.
  const Case cases[] = {
      {"plain", {{Plain("plain")}}},
      {"", {{}}},
      {"a\r\n\r\nb", {{Plain("a")}, {}, {Plain("b")}}},
      {"a\nb\r", {{Plain("a")}, {Plain("b\r")}}},
      // Brackets that do not make a tag show as they stand.
      {"a[b", {{Plain("a[b")}}},
      {"a]b", {{Plain("a]b")}}},
      {"a]b[RED]c", {{Plain("a]b"), Plain("c", kRed)}}},
      {"[RED]a[b", {{Plain("a[b", kRed)}}},
      {"[RE\r\nD]x", {{Plain("[RE")}, {Plain("D]x")}}},
      // A colour lasts across the line break until "[DEF]".
      {" 项目经理: [NAVY]林子航\r\n[DEF] 结构设计: [NAVY]周明远,\r\n           林子航",
       {{Plain(" 项目经理: "), Plain("林子航", kNavy)},
        {Plain(" 结构设计: "), Plain("周明远,", kNavy)},
        {Plain("           林子航", kNavy)}}},
      // A style tag keeps the colour; "[DEF]" returns to the font.
      {"[BLUE]a[BU]b[DEF]c",
       {{Plain("a", kBlue), Plain("b", kBlue, fsBold | fsUnderline), Plain("c")}}},
      {"[bu]a[Default]b", {{Plain("a", clWindowText, fsBold | fsUnderline), Plain("b")}}},
      // A colour tag keeps the style.
      {"[I]a[red]b", {{Plain("a", clWindowText, fsItalic), Plain("b", kRed, fsItalic)}}},
      // Any other tag starts from plain: unknown letters count for nothing.
      {"[BIUS]a[XYZ]b[]c[U]d",
       {{Plain("a", clWindowText, fsBold | fsItalic | fsUnderline | fsStrikeOut), Plain("b"),
         Plain("c"), Plain("d", clWindowText, fsUnderline)}}},
      {"[NAVY][RED]a", {{Plain("a", kRed)}}},
      {"[BOLD]a", {{Plain("a", clWindowText, fsBold)}}},
  };
  // Each caption is streamed on failure so the failing case can be found in the table.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRichCaption(c.caption, kFont), c.lines) << c.caption;
  }
}

// The teal, italic font shows that "[DEF]" restores the font's colour and style, not clWindowText
// and plain. "[B]" after "[RED]" keeps red but sets bold in place of italic: b is red and bold,
// and c is teal and italic again.
TEST(RichCaption, DefaultReturnsToTheLabelsOwnFont) {
  const TFont font{"宋体", 12, RGB(0, 0x80, 0x80), fsItalic};
  EXPECT_EQ(ParseRichCaption("a[RED][B]b[DEF]c", font),
            (std::vector<TTextLine>{{Plain("a", font.Color, fsItalic), Plain("b", kRed, fsBold),
                                     Plain("c", font.Color, fsItalic)}}));
}

// Each name is parsed as a tag in front of "x", and its colour must match the table, which holds
// the sixteen basic HTML colour keywords.
TEST(RichCaption, TheSixteenColoursAreHtmls) {
  const std::pair<const char*, TColor> colours[] = {
      {"BLACK", RGB(0x00, 0x00, 0x00)},  {"MAROON", RGB(0x80, 0x00, 0x00)},
      {"GREEN", RGB(0x00, 0x80, 0x00)},  {"OLIVE", RGB(0x80, 0x80, 0x00)},
      {"NAVY", RGB(0x00, 0x00, 0x80)},   {"PURPLE", RGB(0x80, 0x00, 0x80)},
      {"TEAL", RGB(0x00, 0x80, 0x80)},   {"GRAY", RGB(0x80, 0x80, 0x80)},
      {"SILVER", RGB(0xC0, 0xC0, 0xC0)}, {"RED", RGB(0xFF, 0x00, 0x00)},
      {"LIME", RGB(0x00, 0xFF, 0x00)},   {"YELLOW", RGB(0xFF, 0xFF, 0x00)},
      {"BLUE", RGB(0x00, 0x00, 0xFF)},   {"FUCHSIA", RGB(0xFF, 0x00, 0xFF)},
      {"AQUA", RGB(0x00, 0xFF, 0xFF)},   {"WHITE", RGB(0xFF, 0xFF, 0xFF)},
  };
  for (const auto& [name, color] : colours) {
    // The name is streamed so a failure says which colour went wrong.
    EXPECT_EQ(ParseRichCaption(std::string("[") + name + "]x", kFont),
              (std::vector<TTextLine>{{Plain("x", color)}}))
        << name;
  }
}

// The parent is null and the height is set to 0, so the label's height can only come from its
// lines.
TEST(RichLabel, FollowsItsCaptionAndFont) {
  TacRichLabel label(nullptr);
  label.SetBounds(0, 0, 281, 0);
  label.SetCaption("a\r\n[NAVY]b\r\n[DEF]c");
  ASSERT_EQ(label.Lines().size(), 3u);
  // Three lines of 12 pixels, the margins, the frame and the shadow.
  EXPECT_EQ(label.Height(), 3 * 12 + 2 * 5 + 2 + 6);
  // "[NAVY]" colours only b, because "[DEF]" opens the next line.
  EXPECT_EQ(label.Lines()[1], (TTextLine{Plain("b", kNavy)}));

  // SetFont re-parses the caption, so untagged text takes the new font's red and bold, and the
  // height becomes 42 + 18 = 60.
  label.SetFont(TFont{"宋体", 14, kRed, fsBold});
  EXPECT_EQ(label.Height(), 3 * 14 + 2 * 5 + 2 + 6);
  EXPECT_EQ(label.Lines()[2], (TTextLine{Plain("c", kRed, fsBold)}));
}
