/*
 * Defines the program's drawing values: colours packed as 32-bit integers with red in the low
 * byte, fonts, brushes, rectangles and cursor kinds. RGB packs and the Get*Value functions unpack
 * the three channel bytes, while the system colours set the whole top byte, so with channels in 0
 * to 255 they never collide with a packed RGB value.
 */
#pragma once

#include <cstdint>
#include <string>

namespace tidewatch {

// Colours as the window layouts give them: 0x00BBGGRR, plus the system colours.
using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) {
  // Red stays in the low byte and blue moves to bits 16 to 23: RGB(0, 128, 128) gives 0x808000,
  // which is clTeal.
  return r | (g << 8) | (b << 16);
}
constexpr int GetRValue(TColor c) {
  return c & 0xFF;
}
constexpr int GetGValue(TColor c) {
  return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c) {
  return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clPurple = RGB(128, 0, 128);
// System colours: resolved against the desktop's palette when drawn.
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clNone = 0x1FFFFFFF;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
  std::string Name = "宋体";
  int Height = 12;  // pixels
  TColor Color = clWindowText;
  unsigned Style = 0;

  bool operator==(const TFont&) const = default;
};

struct TBrush {
  TColor Color = clWindow;

  bool operator==(const TBrush&) const = default;
};

// A rectangle by its left, top, width and height.
struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Contains(int x, int y) const {
    // The right and bottom edges are excluded: with Left 10 and Width 5, x from 10 to 14 is inside
    // and 15 is not.
    return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
  }
};

enum TCursor { crDefault, crHandPoint, crHourGlass };

}  // namespace tidewatch
