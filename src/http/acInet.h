#pragma once

#include <cstdint>
#include <string>

namespace tidewatch {

// Network presence and URL splitting.

// The registry's dial-up value when it is there, else HasNetworkAddress.
bool InternetConnected();
// Whether the last address the local host name resolves to is other than
// the loopback address.
bool HasNetworkAddress();
// Splits `url` ("http://" is assumed when it has no "://"); %-escapes are
// decoded. On failure the outputs are left as they were.
bool SplitURL(const std::string& url, std::string& scheme, std::string& host, std::uint16_t& port,
              std::string& user, std::string& password, std::string& path, std::string& extra);

}  // namespace tidewatch
