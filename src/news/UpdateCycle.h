#pragma once

#include <string>

namespace tidewatch {

struct TNewsWindow;

// Where feed n comes from and where it goes.
std::string FeedURL(int feed);
// The progress after feed n of all the catalogue's feeds, in whole per cent.
int ProgressAfter(int feed);
// Where the progress panel sits over the window: centred, 50 pixels above
// the middle, halves rounded to the even neighbour.
void PlaceOverWindow(int windowWidth, int windowHeight, int panelWidth, int panelHeight, int& left,
                     int& top);
// What the status bar says for a reply that failed with `errorCode`.
std::string HTTPErrorText(int errorCode);

// The status once the downloads are over, by how many feeds got no new file.
std::string UpdateDoneText(int failed);
// Removes the temporary files that a download killed before its end left
// in the data folder.
void RemoveDownloadLeftovers();

// Downloads the fifteen feeds one after another, then shows category 1 from
// the new feed 01 and reloads the headlines. A request while the feeds
// download is ignored; once the program begins to end, the update stops.
void UpdateFeeds(TNewsWindow& window);
// A transfer's failing status, as the status bar shows it.
void ShowHTTPError(TNewsWindow& window, int errorCode);

}  // namespace tidewatch
