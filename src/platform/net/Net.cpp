/*
 * Resolves host names to dotted IPv4 texts. The local host's name is answered from a swappable
 * interface table, keeping only interfaces that are up, in table order. Any other name goes to
 * getaddrinfo, limited to IPv4. The table source is an atomic function pointer; a null source
 * restores reading from getifaddrs.
 */
#include "platform/net/Net.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>

namespace tidewatch {

namespace {

std::vector<TInterfaceAddress> SystemInterfaces() {
  std::vector<TInterfaceAddress> result;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return result;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // Interfaces without an address or with a non-IPv4 one are skipped.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    result.push_back(TInterfaceAddress{text, (entry->ifa_flags & IFF_UP) != 0});
  }
  ::freeifaddrs(list);
  return result;
}

std::atomic<TInterfaceSource> interfaceSource{&SystemInterfaces};

}  // namespace

void SetInterfaceSource(TInterfaceSource source) {
  interfaceSource = source != nullptr ? source : &SystemInterfaces;
}

std::string LocalHostName() {
  // The zeroed buffer and the one byte held back keep the name NUL-terminated even when it is cut
  // short.
  char name[64] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

std::vector<std::string> HostAddresses(const std::string& name) {
  std::vector<std::string> result;
  // The match is exact and case-sensitive; any other spelling goes to the resolver.
  if (name == LocalHostName()) {
    for (const auto& entry : interfaceSource.load()()) {
      if (entry.up) result.push_back(entry.address);
    }
    return result;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Asking for stream sockets only yields each address once rather than once per socket type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return result;
  for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
    ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    result.emplace_back(text);
  }
  ::freeaddrinfo(list);
  return result;
}

}  // namespace tidewatch
