/*
 * Tests TRichText on a white TPanel: its height from the line count, its width from the widest
 * line, how blanks and private-use characters are measured and drawn, and the framed box with a
 * dotted shadow that it paints. Painting is checked on pixels of a grabbed image, against colour
 * constants that match what the fixture sets.
 */
#include "widgets/RichText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "widgets/Panel.h"

using namespace tidewatch;

namespace {
// The box colour is kept both as a TColor for SetColor and as a QRgb, so grabbed pixels can be
// compared exactly.
constexpr TColor kBox = RGB(0xF2, 0xF3, 0xDE);
constexpr QRgb kBoxRgb = qRgb(0xF2, 0xF3, 0xDE);
// Matches the clWhite panel, which shows through the gaps of the shadow.
constexpr QRgb kParent = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);

// A rich text control of 100 pixels' width on a white panel, grabbed.
class RichTextTest : public testing::Test {
 protected:
  RichTextTest() {
    panel.SetBounds(0, 0, 120, 200);
    panel.SetColor(clWhite);
    text->SetParent(&panel);
    // A height of 0 is given here; the tests expect the height to come from the lines.
    text->SetBounds(0, 0, 100, 0);
    text->SetColor(kBox);
  }

  // Converting to RGB32 lets pixel() be compared directly with the qRgb constants.
  QImage Grab() { return text->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // Whether a pixel of the text area, inside frame and margins, is near `color`.
  bool TextAreaHas(const QImage& image, QRgb color) {
    // Skipping 6 rows at the top, 12 at the bottom, 2 columns at the left and 8 at the right keeps
    // frame and shadow pixels out of the search.
    for (int y = 6; y < image.height() - 12; ++y) {
      for (int x = 2; x < image.width() - 8; ++x) {
        QRgb p = image.pixel(x, y);
        // A tolerance of 60 per channel also matches the blended edges of glyphs.
        if (std::abs(qRed(p) - qRed(color)) < 60 && std::abs(qGreen(p) - qGreen(color)) < 60 &&
            std::abs(qBlue(p) - qBlue(color)) < 60) {
          return true;
        }
      }
    }
    return false;
  }

  // Declared before text, so the panel is constructed before its address is passed to the
  // TRichText.
  TPanel panel{nullptr};
  TRichText* text = new TRichText(&panel);
};
}  // namespace

TEST_F(RichTextTest, HeightFollowsTheLineCount) {
  // With no lines the control is 18 pixels high, and each line adds 12, so ten lines give 138.
  EXPECT_EQ(text->Height(), 2 * 5 + 2 + 6);
  text->SetLines(std::vector<TTextLine>(10));
  EXPECT_EQ(text->Height(), 10 * 12 + 2 * 5 + 2 + 6);
}

TEST_F(RichTextTest, BlanksAreSpacedAsInTheCodePagesFonts) {
  // A blank is 6 pixels wide, and each U+E5E5 counts as 12, in a bold run too: 2 * 12 + 6 = 30.
  EXPECT_EQ(text->LineWidth({{"   ", clBlack, 0}}), 3 * 6);
  EXPECT_EQ(text->LineWidth({{"\uE5E5\uE5E5", clBlack, 0}, {" ", clNavy, fsBold}}), 2 * 12 + 6);
}

TEST_F(RichTextTest, GrowsWiderOnlyForALineThatNeedsIt) {
  // Frame, margins and shadow take 10 of the 100 pixels.
  text->SetLines({{{std::string(15, ' '), clBlack, 0}}});
  // 15 blanks take 90 pixels, plus 10 for frame, margins and shadow, which fits within 100.
  EXPECT_EQ(text->Width(), 100);
  text->SetLines({{{std::string(16, ' '), clBlack, 0}, {std::string(16, ' '), clRed, 0}}});
  // Two runs of 16 blanks make 192 pixels, plus 10 gives 202.
  EXPECT_EQ(text->Width(), 32 * 6 + 10);
  text->SetLines({});
  EXPECT_EQ(text->Width(), 100);
}

TEST_F(RichTextTest, DrawsAFramedBoxWithADottedShadow) {
  text->SetLines(std::vector<TTextLine>(2));
  QImage image = Grab();
  // Two lines give 24 + 18 = 42 pixels of height, while the width stays at 100.
  ASSERT_EQ(image.size(), QSize(100, 2 * 12 + 18));
  int w = image.width(), h = image.height();
  // The inner point has the box colour, while the left edge and points 7 pixels in from the right
  // or bottom do not.
  EXPECT_EQ(image.pixel(10, 10), kBoxRgb);
  EXPECT_NE(image.pixel(0, 10), kBoxRgb);
  EXPECT_NE(image.pixel(w - 7, 10), kBoxRgb);
  EXPECT_NE(image.pixel(10, h - 7), kBoxRgb);
  // The shadow leaves its first six pixels to the parent and then alternates.
  EXPECT_EQ(image.pixel(w - 3, 2), kParent);
  EXPECT_EQ(image.pixel(2, h - 3), kParent);
  // Both shadows form a checkerboard, and either phase is accepted at the sampled points.
  for (auto [x, y] : {std::pair{w - 6, 10}, std::pair{20, h - 6}}) {
    QRgb a = image.pixel(x, y), b = image.pixel(x + 1, y), c = image.pixel(x, y + 1);
    EXPECT_TRUE((a == kSilver && b == kParent && c == kParent) ||
                (a == kParent && b == kSilver && c == kSilver))
        << x << "," << y;
  }
}

TEST_F(RichTextTest, DrawsEachRunInItsColour) {
  text->SetLines({{{"国", clRed, 0}, {"国", clNavy, fsBold}}});
  QImage image = Grab();
  EXPECT_TRUE(TextAreaHas(image, qRgb(0xFF, 0, 0)));
  EXPECT_TRUE(TextAreaHas(image, qRgb(0, 0, 0x80)));
}

TEST_F(RichTextTest, PrivateUseCharactersShowAsBlanks) {
  text->SetLines({{{"\uE5E5\uE5E5", clBlack, 0}}});
  EXPECT_FALSE(TextAreaHas(Grab(), qRgb(0, 0, 0)));
}
