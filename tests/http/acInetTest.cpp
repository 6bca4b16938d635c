/*
 * Checks the URL splitter and two network queries that read the registry and the interface list.
 * The table test feeds SplitURL good and bad URLs and requires that a failure writes none of the
 * outputs checked. The other tests swap in a fake interface list through SetInterfaceSource and a
 * fake registry, and undo both at the end so later tests see the real sources.
 */
#include "http/acInet.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/net/Net.h"
#include "platform/registry/Registry.h"

using namespace tidewatch;

namespace {

// Expected parts of one URL; rows that must fail leave everything after ok at its default.
struct TSplit {
  std::string url;
  bool ok;
  std::string scheme = {}, host = {};
  std::uint16_t port = 0;
  std::string user = {}, password = {}, path = {}, extra = {};
};

TEST(SplitURL, SplitsAsTheHTTPComponentNeeds) {
  // The 256-character host built from this is accepted, the full 257 characters refused.
  const std::string longHost(257, 'h');
  // A URL without scheme gets http on port 80; escapes in path and extra are decoded, %20 to a
  // space and %41 to A, while + stays; a 2048-character path, an empty host, a non-numeric port
  // and an unknown scheme all fail.
  const TSplit cases[] = {
      {"www.rodavia.example/rss/file01.xml", true, "http", "www.rodavia.example", 80, "", "",
       "/rss/file01.xml", ""},
      {"http://host/path?a=1", true, "http", "host", 80, "", "", "/path", "?a=1"},
      {"https://host/p#frag", true, "https", "host", 443, "", "", "/p", "#frag"},
      {"http://joe:pw@host:8080/a%20b?x=%41", true, "http", "host", 8080, "joe", "pw", "/a b",
       "?x=A"},
      {"http://host", true, "http", "host", 80, "", "", "", ""},
      {"http://host/s?q=a+b", true, "http", "host", 80, "", "", "/s", "?q=a+b"},
      {"http://" + longHost.substr(1) + "/", true, "http", longHost.substr(1), 80, "", "", "/", ""},
      {"http://" + longHost + "/", false},
      {"http://host/" + std::string(2048, 'p'), false},
      {"http:///path", false},
      {"http://host:notaport/", false},
      {"gopher2://host/", false},
  };
  for (const auto& c : cases) {
    // Outputs start as "-" and 1 so a failed split can be shown to have left host and port alone.
    std::string scheme = "-", host = "-", user = "-", password = "-", path = "-", extra = "-";
    std::uint16_t port = 1;
    EXPECT_EQ(SplitURL(c.url, scheme, host, port, user, password, path, extra), c.ok)
        << c.url.substr(0, 60);
    if (!c.ok) {
      EXPECT_EQ(host, "-");
      EXPECT_EQ(port, 1);
      continue;
    }
    EXPECT_EQ(scheme, c.scheme);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(user, c.user);
    EXPECT_EQ(password, c.password);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(extra, c.extra);
  }
}

// Global so FakeInterfaces, passed as a plain function pointer, can read what each case sets.
std::vector<TInterfaceAddress> interfaces;
std::vector<TInterfaceAddress> FakeInterfaces() {
  return interfaces;
}

TEST(InternetConnected, TheRegistryValueDecidesElseTheLastAddress) {
  const TRegistryKeyPath key{HKEY_LOCAL_MACHINE,
                             "System\\CurrentControlSet\\Services\\RemoteAccess"};
  using TKeys = std::optional<std::map<TRegistryKeyPath, TRegistryValues>>;
  auto withKey = [&](TRegistryValues values) {
    return TKeys(std::map<TRegistryKeyPath, TRegistryValues>{{key, std::move(values)}});
  };
  const TKeys noKey = std::map<TRegistryKeyPath, TRegistryValues>{};
  const TInterfaceAddress loopback{"127.0.0.1", true};
  const TInterfaceAddress lan{"192.168.1.5", true};
  const TInterfaceAddress down{"10.0.0.9", false};
  struct TCase {
    const char* name;
    TKeys keys;
    std::vector<TInterfaceAddress> addresses;
    bool connected;
  };
  // As the rows show: a "Remote Connection" value decides when present, rows "value 01" and "value
  // too long" being connected and "value 00" not. Otherwise only the last address counts:
  // connected unless it is loopback, a down interface still counting; no address means not
  // connected.
  const TCase cases[] = {
      {"value 01",
       withKey({{"Remote Connection", std::string("\x01\0\0\0", 4)}}),
       {loopback},
       true},
      {"value 00", withKey({{"Remote Connection", std::string(4, '\0')}}), {loopback, lan}, false},
      {"value too long", withKey({{"Remote Connection", std::string(8, '\x01')}}), {lan}, true},
      {"no value", withKey({}), {loopback}, false},
      {"no key, loopback only", noKey, {loopback}, false},
      {"no key, LAN last", noKey, {loopback, lan}, true},
      {"no key, loopback last", noKey, {lan, loopback}, false},
      {"no registry, a down interface last", std::nullopt, {lan, down}, true},
      {"no registry, no address", std::nullopt, {}, false},
  };
  SetInterfaceSource(&FakeInterfaces);
  for (const auto& c : cases) {
    if (c.keys) {
      InstallRegistryFake(*c.keys);
    } else {
      RemoveRegistryFake();
    }
    interfaces = c.addresses;
    EXPECT_EQ(InternetConnected(), c.connected) << c.name;
  }
  RemoveRegistryFake();
  SetInterfaceSource(nullptr);
}

TEST(HostAddresses, TheLocalNameGivesInterfaceAddressesNotTheHostsFile) {
  // The local name yields the up interfaces in order, dropping the down one; once the real source
  // is back, a literal address resolves to itself.
  interfaces = {{"127.0.0.1", true}, {"10.1.2.3", true}, {"10.9.9.9", false}};
  SetInterfaceSource(&FakeInterfaces);
  EXPECT_EQ(HostAddresses(LocalHostName()), (std::vector<std::string>{"127.0.0.1", "10.1.2.3"}));
  SetInterfaceSource(nullptr);
  EXPECT_EQ(HostAddresses("127.0.0.1"), std::vector<std::string>{"127.0.0.1"});
}

}  // namespace
