/*
 * Checks the pieces of the feed update: each feed's address and local path, the percentage after
 * each of the fifteen feeds, where the progress panel sits over the window, and the status text
 * for failing HTTP statuses.
 */
#include <gtest/gtest.h>

#include "news/Catalogue.h"
#include "news/NewsFixture.h"
#include "news/UpdateCycle.h"

using namespace tidewatch;

TEST(UpdateCycle, FeedsAddressesAndFiles) {
  EXPECT_EQ(FeedURL(1), "http://www.rodavia.example/rss/file01.xml");
  EXPECT_EQ(FeedURL(15), "http://www.rodavia.example/rss/file15.xml");
  EXPECT_EQ(FeedFilePath(7).substr(FeedFilePath(7).size() - 14), "/db/FILE07.XML");
  std::vector<int> progress;
  // Progress after feed n is 100 × n / 15 rounded to nearest: feed 1 gives 6.67 → 7 and feed 2
  // gives 13.33 → 13.
  for (int n = 1; n <= 15; ++n) progress.push_back(ProgressAfter(n));
  EXPECT_EQ(progress,
            (std::vector<int>{7, 13, 20, 27, 33, 40, 47, 53, 60, 67, 73, 80, 87, 93, 100}));
}

TEST(UpdateCycle, ThePanelIsPlacedWithHalvesRoundedToEven) {
  struct Case {
    int windowWidth, windowHeight, left, top;
  };
  // left is (width − 241) / 2. top is 50 less than the rounded half of (height − 81), so 254
  // becomes 204. Width 701 and height 589 give whole halves, 230 and 254.
  const Case cases[] = {
      {702, 590, 230, 204},  // 230.5 and 254.5 go down to the even neighbours
      {704, 592, 232, 206},  // 231.5 and 255.5 go up
      {701, 589, 230, 204},
  };
  for (const Case& c : cases) {
    int left = 0, top = 0;
    PlaceOverWindow(c.windowWidth, c.windowHeight, 241, 81, left, top);
    EXPECT_EQ(left, c.left) << c.windowWidth;
    EXPECT_EQ(top, c.top) << c.windowHeight;
  }
}

TEST_F(NewsTest, FailingStatusesShowInTheStatusBar) {
  // Only 404 and 500 get a description after the number. Other codes show the number alone.
  const std::pair<int, const char*> cases[] = {
      {404, "HTTP Error #404: 文件未找到"},
      {500, "HTTP Error #500: 程序执行错误"},
      {403, "HTTP Error #403"},
      {401, "HTTP Error #401"},
  };
  for (const auto& [code, text] : cases) {
    ShowHTTPError(window, code);
    EXPECT_EQ(view.StatusTexts.back(), text);
  }
}
