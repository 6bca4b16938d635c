#pragma once

#include <string>
#include <vector>

#include "app/Controls.h"

namespace tidewatch {

// Shows local HTML pages. Pages are read as GBK unless they declare another
// charset; links are handed to the desktop, never followed inside the view.
// Navigation is queued: a later request replaces one not yet loaded.
// Pictures load from regular files under the picture folders and, in the
// background, from http: and https: addresses; nothing else is loaded.
class THTMLView : public TControl {
 public:
  explicit THTMLView(TComponent* owner);

  void Navigate(const std::string& target);
  // The folders local pictures may come from; none until set.
  void SetPictureFolders(std::vector<std::string> folders);
  // The page last asked for, loaded or still pending.
  const std::string& LocationURL() const { return location_; }
  // Loads a pending navigation now instead of on the next turn of the loop.
  void Flush();
  // The address of every link on the page shown, in order.
  std::vector<std::string> Links() const;
  // Scrolls the page down by one screen.
  void ScrollPage();
  int ScrollPosition() const;
  // Follows a link of the page as a click on it does.
  void ClickLink(const std::string& href);

 private:
  void Load();
  std::string location_;
  bool pending_ = false;
};

// The page's markup made digestible for the toolkit's HTML parser: unquoted
// attribute values quoted, colours without "#" given one, "\" in picture
// paths turned into "/".
std::string NormalizeHtml(const std::string& html);

}  // namespace tidewatch
