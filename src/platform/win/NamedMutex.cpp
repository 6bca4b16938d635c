#include "platform/win/NamedMutex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tidewatch {

std::string NamedObjectFolder() {
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return std::string(value) + "/";
  }
  return "/tmp/";
}

std::uint64_t NameHash(const std::string& name) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string NamedObjectPath(const std::string& name) {
  // The name may hold any text; the file is named by its hash and the user.
  const std::uint64_t hash = NameHash(name);
  char file[64];
  std::snprintf(file, sizeof file, "tidewatch-%u-%016llx.lock", static_cast<unsigned>(::getuid()),
                static_cast<unsigned long long>(hash));
  return NamedObjectFolder() + file;
}

HANDLE CreateNamedMutex(const std::string& name, bool& alreadyExists) {
  alreadyExists = false;
  const std::string path = NamedObjectPath(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return INVALID_HANDLE;
  // Locks of the open file description conflict within one process too, as
  // a second creation of the same name in one process must see the first.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    alreadyExists = errno == EAGAIN || errno == EACCES;
    ::close(fd);
    return INVALID_HANDLE;
  }
  return fd + 1;
}

bool CloseHandle(HANDLE handle) {
  return handle != INVALID_HANDLE && ::close(handle - 1) == 0;
}

}  // namespace tidewatch
