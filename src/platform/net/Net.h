#pragma once

#include <string>
#include <vector>

namespace tidewatch {

// Host lookup as the program's network-presence test expects it: the local
// host's own name resolves to the IPv4 addresses of its network interfaces
// that are up, in interface order (as Windows answers), not to the hosts
// file's loopback entry; any other name resolves through the system resolver.

std::string LocalHostName();
// Dotted IPv4 texts; empty when the name does not resolve.
std::vector<std::string> HostAddresses(const std::string& name);

// The interface table the local name resolves to; tests swap in their own.
struct TInterfaceAddress {
  std::string address;  // dotted IPv4
  bool up = false;
};
using TInterfaceSource = std::vector<TInterfaceAddress> (*)();
void SetInterfaceSource(TInterfaceSource source);

}  // namespace tidewatch
