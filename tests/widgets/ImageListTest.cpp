/*
 * Checks that a 16 by 16 TImageList reads each added file only when its picture is first
 * requested, and that a missing file or an index outside 0 to 2 yields null.
 */
#include "widgets/ImageList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPixmap>

#include "support/Fakes.h"

using namespace tidewatch;

TEST(ImageList, PicturesAreReadWhenFirstDrawnAndMissingOnesStayEmpty) {
  TTempFolder folder;
  const std::string late = folder / "late.png";
  TImageList images(nullptr, 16, 16);
  images.AddFile(":/pictures/read.png");
  images.AddFile(folder / "missing.png");
  images.AddFile(late);
  // The file only exists after AddFile, so only a list that reads on first request can find it.
  ASSERT_TRUE(QFile::copy(":/pictures/read.png", QString::fromStdString(late)));
  EXPECT_EQ(images.Count(), 3);
  ASSERT_NE(images.Picture(0), nullptr);
  EXPECT_EQ(images.Picture(0)->size(), QSize(16, 16));
  EXPECT_EQ(images.Picture(1), nullptr);
  EXPECT_NE(images.Picture(2), nullptr);  // written after it was added, before it was drawn
  EXPECT_EQ(images.Picture(3), nullptr);
  EXPECT_EQ(images.Picture(-1), nullptr);
}
