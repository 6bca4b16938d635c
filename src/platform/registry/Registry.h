#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tidewatch {

// The registry the program reads two values from. Linux has none: every key
// fails to open. Tests install a fake holding the keys and values they need.

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_MORE_DATA = 234;

long RegOpenKey(HKEY root, const std::string& subKey, HKEY& key);
// Reads the value's bytes into `data` of `size` bytes; a longer value fails
// with ERROR_MORE_DATA.
long RegQueryValueEx(HKEY key, const std::string& valueName, void* data, std::uint32_t& size);
long RegCloseKey(HKEY key);

// Keys by root and path (compared without regard to case), each holding
// named values as bytes. Installing an empty fake is a registry without keys;
// RemoveRegistryFake goes back to the system's (none).
using TRegistryValues = std::map<std::string, std::string>;
struct TRegistryKeyPath {
  HKEY root;
  std::string path;
  bool operator<(const TRegistryKeyPath& other) const;
};
void InstallRegistryFake(std::map<TRegistryKeyPath, TRegistryValues> keys);
void RemoveRegistryFake();

}  // namespace tidewatch
