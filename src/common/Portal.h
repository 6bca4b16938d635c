#pragma once

#include <string>

namespace tidewatch {

// The program's names: the application title (the caption of its window and
// of its error boxes), the product name its own boxes carry, and the caption
// of its prompts.
inline constexpr const char* kApplicationTitle = "Rodavia - Tidewatch";
inline constexpr const char* kProductCaption = "Rodavia-Tidewatch";
inline constexpr const char* kPromptCaption = "提示";

// The portal's addresses by role, and its feedback mailbox: settings of the
// build.
const std::string& PortalHost();
const std::string& HomeSiteURL();
const std::string& MallSiteURL();
const std::string& NewsSiteURL();
const std::string& ForumSiteURL();
const std::string& FeedbackMailbox();
// "http://" + PortalHost + "/log/redirect.asp?url=": a target address is
// appended to it as it stands, not encoded.
const std::string& ClickThroughPrefix();

// A car model of the models tab: its group, its caption and where on the
// mall site it leads.
struct TCarModelLink {
  const char* Group;
  const char* Caption;
  const char* Path;
};
// The sixteen models, eight of each group, in their order on screen.
const TCarModelLink (&CarModelLinks())[16];

}  // namespace tidewatch
