/*
 * Supplies the portal's addresses and the fixed table of car model links, each through a function
 * that returns a reference to a constant living for the whole run. The host is a namespace-level
 * constant. The other addresses and the table are function-local statics, built on their first
 * call. The click-through prefix is built from the host on its first call.
 */
#include "common/Portal.h"

namespace tidewatch {

namespace {
const std::string kPortalHost = TIDEWATCH_PORTAL_HOST;
}  // namespace

const std::string& PortalHost() {
  return kPortalHost;
}

const std::string& HomeSiteURL() {
  static const std::string url = TIDEWATCH_HOME_SITE;
  return url;
}

const std::string& MallSiteURL() {
  static const std::string url = TIDEWATCH_MALL_SITE;
  return url;
}

const std::string& NewsSiteURL() {
  static const std::string url = TIDEWATCH_NEWS_SITE;
  return url;
}

const std::string& ForumSiteURL() {
  static const std::string url = TIDEWATCH_FORUM_SITE;
  return url;
}

const std::string& FeedbackMailbox() {
  static const std::string mailbox = TIDEWATCH_FEEDBACK_MAIL;
  return mailbox;
}

const std::string& ClickThroughPrefix() {
  // Built once, on the first call, from the host constant defined above; later calls return the
  // same string.
  static const std::string prefix = "http://" + kPortalHost + "/log/redirect.asp?url=";
  return prefix;
}

const TCarModelLink (&CarModelLinks())[16] {
  // Paths are relative, with no host or leading slash. All but one point at cartype.asp with
  // series, brand and type ids; the remaining one points at carseries.asp with only brand and
  // series. The first eight rows share one group string and the last eight share the other.
  static const TCarModelLink links[16] = {
      {"国产车型", "凯越1.8", "cartype.asp?Series=928&brand=143&cartype_id=1646"},
      {"国产车型", "奇瑞QQ", "cartype.asp?Series=804&brand=71&cartype_id=1239"},
      {"国产车型", "千里马1.3", "cartype.asp?Series=1079&brand=119&cartype_id=1861"},
      {"国产车型", "威驰GL-i", "cartype.asp?Series=915&brand=84&cartype_id=1374"},
      {"国产车型", "奥迪A6 2.4 ", "cartype.asp?Series=969&brand=52&cartype_id=1334"},
      {"国产车型", "桑塔纳3000", "cartype.asp?Series=1202&brand=67&cartype_id=2207"},
      {"国产车型", "华普SXE7130", "cartype.asp?Series=925&brand=104&cartype_id=1640"},
      {"国产车型", "雅阁2.4", "carseries.asp?brand=63&series=810"},
      {"国外车型", "凌志LS430", "cartype.asp?Series=1011&brand=16&cartype_id=1089"},
      {"国外车型", "宝马530i", "cartype.asp?Series=9&brand=3&cartype_id=872"},
      {"国外车型", "现代吉普", "cartype.asp?Series=890&brand=137&cartype_id=1605"},
      {"国外车型", "奔驰S350", "cartype.asp?Series=892&brand=31&cartype_id=1225"},
      {"国外车型", "日产风度2.0", "cartype.asp?Series=901&brand=132&cartype_id=1612"},
      {"国外车型", "现代酷派2.0", "cartype.asp?Series=886&brand=137&cartype_id=1600"},
      {"国外车型", "本田CRV", "cartype.asp?Series=879&brand=11&cartype_id=1025"},
      {"国外车型", "奔驰E240", "cartype.asp?Series=894&brand=31&cartype_id=1079"},
  };
  return links;
}

}  // namespace tidewatch
