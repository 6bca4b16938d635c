#pragma once

#include <string>
#include <vector>

struct TNewsWindow;

// The welcome page shipped in the program's db folder.
std::string WelcomePagePath();

// The four lines of "tempContent.html": the description and, under it, a
// picture button leading to the item through the portal's click-through.
std::vector<std::string> ItemPageLines(const std::string& description, const std::string& link);

// Writes the item page under the program folder and shows it.
void ShowItemPage(TNewsWindow& window, const std::string& description, const std::string& link);

// A click on a row: the row's item files read back, its page shown and the
// row marked read. Any failure shows the one message that asks the user to
// pick a category first.
void ClickRow(TNewsWindow& window);
