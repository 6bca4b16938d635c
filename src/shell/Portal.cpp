/*
 * Builds the portal's site addresses from one host name fixed at build time; each is assembled on
 * first call and then returned by reference.
 */
#include "shell/Portal.h"

namespace {
const std::string kPortalHost = TIDEWATCH_PORTAL_HOST;
}  // namespace

const std::string& PortalHost() {
  return kPortalHost;
}

const std::string& HomeSiteURL() {
  static const std::string url = "http://" + kPortalHost;
  return url;
}

const std::string& MallSiteURL() {
  static const std::string url = "http://mall." + kPortalHost;
  return url;
}

const std::string& NewsSiteURL() {
  static const std::string url = "http://news." + kPortalHost;
  return url;
}

const std::string& ForumSiteURL() {
  static const std::string url = "http://bbs." + kPortalHost;
  return url;
}

const std::string& ClickThroughPrefix() {
  // Callers append a whole address after "url=" as it stands, unescaped.
  static const std::string prefix = "http://" + kPortalHost + "/log/redirect.asp?url=";
  return prefix;
}
