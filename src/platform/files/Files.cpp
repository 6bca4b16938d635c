#include "platform/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/codepage/CodePage.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string FindInFolder(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

[[noreturn]] void ThrowCreateError(const std::string& path, int error) {
  throw EFileError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      throw EFileError("Unable to write to " + path + ": " + std::strerror(error));
    }
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string normal = path;
  for (char& c : normal) {
    if (c == '\\') c = '/';
  }
  if (Exists(normal)) return normal;

  std::string resolved;
  size_t pos = 0;
  if (!normal.empty() && normal[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  bool matching = true;
  while (pos <= normal.size()) {
    size_t slash = normal.find('/', pos);
    if (slash == std::string::npos) slash = normal.size();
    std::string part = normal.substr(pos, slash - pos);
    if (!part.empty()) {
      std::string candidate = resolved + part;
      if (matching && !Exists(candidate)) {
        std::string match = FindInFolder(resolved, part);
        if (match.empty()) {
          matching = false;
        } else {
          candidate = resolved + match;
        }
      }
      resolved = candidate;
    }
    if (slash < normal.size()) resolved += '/';
    pos = slash + 1;
  }
  return resolved;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadFileBytes(const std::string& path) {
  int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFileError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      throw EFileError("Cannot read file \"" + path + "\". " + std::strerror(error));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::string ReadFirstLine(const std::string& path) {
  std::string bytes = ReadFileBytes(path);
  if (bytes.empty()) throw EFileError("Read beyond end of file \"" + path + "\"");
  return FromAnsi(bytes.substr(0, bytes.find_first_of("\r\n")));
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += ToAnsi(line);
    bytes += "\r\n";
  }
  std::string target = ResolvePath(path);
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowCreateError(path, errno);
  WriteAll(fd, bytes, path);
  if (::close(fd) != 0) ThrowCreateError(path, errno);
}

void ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  std::string target = ResolvePath(path);
  std::string temp = target + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) ThrowCreateError(path, errno);
  struct stat st;
  ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  try {
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // No fsync: the files are small and rewritten often; the rename alone keeps
  // a reader from ever seeing half a file.
  if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    ThrowCreateError(path, error);
  }
}

namespace {
std::string& ExecutableFolderOverride() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetExecutableFolder(const std::string& folder) {
  ExecutableFolderOverride() = folder;
}

std::string ExecutableFolder() {
  if (!ExecutableFolderOverride().empty()) return ExecutableFolderOverride();
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string folder = error ? std::string(".") : exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string CurrentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}
