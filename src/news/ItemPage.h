#pragma once

#include <string>
#include <vector>

namespace tidewatch {

struct TNewsWindow;

// The folders the item view may show local pictures from: the program's own
// and the working folder's feeds and item files.
std::vector<std::string> ItemPictureFolders();

// The welcome page shipped in the program's db folder.
std::string WelcomePagePath();

// The four lines of "tempContent.html": the description and, under it, a
// picture button leading to the item through the portal's click-through.
// Characters of the link that would end the button's address are escaped.
std::vector<std::string> ItemPageLines(const std::string& description, const std::string& link);

// Writes the item page under the program folder and shows it.
void ShowItemPage(TNewsWindow& window, const std::string& description, const std::string& link);

// A click on a row: the row's item files read back, its page shown and the
// row marked read. Any failure shows the one message that asks the user to
// pick a category first.
void ClickRow(TNewsWindow& window);

// Enter on a row: the row's item opens on the portal, through the
// click-through, as the page's button leads. Fails as a click does.
void OpenRowOnPortal(TNewsWindow& window);

}  // namespace tidewatch
