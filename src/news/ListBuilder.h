#pragma once

#include <string>

#include "news/Catalogue.h"

namespace tidewatch {

struct TNewsWindow;

// Builds the list of one category from one feed file: every item's
// description and link go to item files in the news folder, the rows to
// "tempNewsList.csv", which the list then loads; the first item's page is
// shown. A missing feed file offers to download the feeds instead.
void ShowCategoryList(TNewsWindow& window, int category, const std::string& feedPath);

void BuildNewsList(TNewsWindow& window, int category, const std::string& feedPath);
void BuildPriceList(TNewsWindow& window, int category, const std::string& feedPath);
void BuildForumList(TNewsWindow& window, int category, const std::string& feedPath);

}  // namespace tidewatch
