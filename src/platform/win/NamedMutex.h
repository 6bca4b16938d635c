#pragma once

#include <cstdint>
#include <string>

namespace tidewatch {

// A name held system-wide by one process at a time: a lock file in the
// user's runtime folder, locked while its holder keeps the handle open and
// released when the holder closes it or ends.

using HANDLE = int;  // 0: none
constexpr HANDLE INVALID_HANDLE = 0;

// Returns a handle when this caller now holds the name. `alreadyExists` tells
// that some holder (another process, or this one) had it first; no handle is
// returned then.
HANDLE CreateNamedMutex(const std::string& name, bool& alreadyExists);
bool CloseHandle(HANDLE handle);
// A 64-bit FNV-1a hash of a name, for file and socket names made from it.
std::uint64_t NameHash(const std::string& name);
// Where the lock files live.
std::string NamedObjectFolder();
// The lock file of a name. It stays when its holder goes: removing it could
// let two processes lock two different files of one name.
std::string NamedObjectPath(const std::string& name);

}  // namespace tidewatch
