/*
 * Tells whether the machine is online and splits URLs into their parts. InternetConnected reads a
 * dial-up flag from the registry and falls back on HasNetworkAddress, which resolves the local
 * host name. SplitURL hands the URL to InternetCrackUrl with fixed-size buffers and copies the
 * pieces out only when the call succeeds.
 */
#include "http/acInet.h"

#include "platform/inet/WinInet.h"
#include "platform/net/Net.h"
#include "platform/registry/Registry.h"

namespace tidewatch {

using namespace inet;

bool InternetConnected() {
  HKEY key;
  if (RegOpenKey(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\RemoteAccess", key) !=
      ERROR_SUCCESS) {
    return HasNetworkAddress();
  }
  unsigned char buffer[4] = {};
  std::uint32_t size = sizeof buffer;
  // Only the first byte of the value is compared, and 1 means connected. A failed query falls back
  // on the address check rather than reporting offline.
  const bool connected = RegQueryValueEx(key, "Remote Connection", buffer, size) == ERROR_SUCCESS
                             ? buffer[0] == 1
                             : HasNetworkAddress();
  // The result is computed before this point, so the key is closed on both paths.
  RegCloseKey(key);
  return connected;
}

bool HasNetworkAddress() {
  const auto addresses = HostAddresses(LocalHostName());
  if (addresses.empty()) return false;
  return addresses.back() != "127.0.0.1";
}

bool SplitURL(const std::string& url, std::string& scheme, std::string& host, std::uint16_t& port,
              std::string& user, std::string& password, std::string& path, std::string& extra) {
  const std::string text = url.find("://") == std::string::npos ? "http://" + url : url;
  char schemeBuffer[33], hostBuffer[257], userBuffer[129], passwordBuffer[129], pathBuffer[2049],
      extraBuffer[2049];
  URL_COMPONENTS parts;
  parts.scheme = schemeBuffer;
  parts.schemeLength = sizeof schemeBuffer;
  parts.hostName = hostBuffer;
  parts.hostNameLength = sizeof hostBuffer;
  parts.userName = userBuffer;
  parts.userNameLength = sizeof userBuffer;
  parts.password = passwordBuffer;
  parts.passwordLength = sizeof passwordBuffer;
  parts.urlPath = pathBuffer;
  parts.urlPathLength = sizeof pathBuffer;
  parts.extraInfo = extraBuffer;
  parts.extraInfoLength = sizeof extraBuffer;
  // With ICU_ESCAPE the pieces come back with %-escapes decoded. On failure the function returns
  // before any output is assigned.
  if (!InternetCrackUrl(text, ICU_ESCAPE, parts)) return false;
  scheme = schemeBuffer;
  host = hostBuffer;
  port = parts.port;
  user = userBuffer;
  password = passwordBuffer;
  path = pathBuffer;
  extra = extraBuffer;
  return true;
}

}  // namespace tidewatch
