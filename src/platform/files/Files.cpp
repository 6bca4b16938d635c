#include "platform/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <unordered_map>

#include "platform/codepage/CodePage.h"

namespace tidewatch {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// What a folder holds, by lower-case name, kept while the folder's change
// time stays the same. Looking a name up without regard to case would
// otherwise read the whole folder each time, and a build writes thousands of
// files into one folder.
struct FolderIndex {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  std::unordered_map<std::string, std::string> byLowerName;
};

std::mutex indexLock;
std::unordered_map<std::string, FolderIndex> folderIndexes;

std::string Lower(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool SameState(const FolderIndex& index, const struct stat& st) {
  return index.device == st.st_dev && index.inode == st.st_ino &&
         index.changed.tv_sec == st.st_mtim.tv_sec && index.changed.tv_nsec == st.st_mtim.tv_nsec;
}

FolderIndex* CurrentIndex(const std::string& folder) {
  std::string key = folder.empty() ? "." : folder;
  struct stat st;
  if (::stat(key.c_str(), &st) != 0) return nullptr;
  FolderIndex& index = folderIndexes[key];
  if (SameState(index, st)) return &index;
  index = FolderIndex{st.st_dev, st.st_ino, st.st_mtim, {}};
  DIR* dir = ::opendir(key.c_str());
  if (dir == nullptr) return nullptr;
  while (dirent* entry = ::readdir(dir))
    index.byLowerName.emplace(Lower(entry->d_name), entry->d_name);
  ::closedir(dir);
  return &index;
}

std::string FindInFolder(const std::string& folder, const std::string& name) {
  std::lock_guard<std::mutex> guard(indexLock);
  FolderIndex* index = CurrentIndex(folder);
  if (index == nullptr) return {};
  auto found = index->byLowerName.find(Lower(name));
  return found != index->byLowerName.end() ? found->second : std::string();
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The folder's state before this process creates a file in it.
struct stat FolderState(const std::string& path) {
  struct stat st {};
  ::stat(FolderOf(path).c_str(), &st);
  return st;
}

// A file this process just made: when nothing else changed its folder since
// the index was read, the index learns the name instead of being read again.
void NoteCreated(const std::string& path, const struct stat& before) {
  std::string folder = FolderOf(path);
  std::lock_guard<std::mutex> guard(indexLock);
  auto it = folderIndexes.find(folder);
  if (it == folderIndexes.end() || !SameState(it->second, before)) return;
  struct stat after;
  if (::stat(folder.c_str(), &after) != 0) return;
  it->second.changed = after.st_mtim;
  it->second.byLowerName.emplace(Lower(path.substr(path.rfind('/') + 1)),
                                 path.substr(path.rfind('/') + 1));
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

// Whether `path` is a regular file holding exactly `bytes`. Reading a small
// file costs far less than replacing it: a replaced file's blocks are freed,
// which this kind of file system may discard while the caller waits, and a
// rebuild mostly writes what is there already.
bool HoldsBytes(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<unsigned long long>(st.st_size) == bytes.size();
  char buffer[4096];
  size_t done = 0;
  while (same && done < bytes.size()) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    same = n > 0 && std::memcmp(buffer, bytes.data() + done, static_cast<size_t>(n)) == 0;
    if (same) done += static_cast<size_t>(n);
  }
  ::close(fd);
  return same;
}

}  // namespace

namespace {

// The disk's spelling of `normal` (separators already "/"), and whether it
// names something that exists.
std::string Resolve(const std::string& normal, bool& exists) {
  exists = Exists(normal);
  if (exists) return normal;
  size_t slash = normal.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : normal.substr(0, slash + 1);
  std::string name = normal.substr(folder.size());
  bool folderExists = false;
  if (!folder.empty() && folder != "/") {
    folder = Resolve(folder.substr(0, folder.size() - 1), folderExists) + "/";
  } else {
    folderExists = true;
  }
  if (!folderExists || name.empty()) return folder + name;
  std::string match = FindInFolder(folder, name);
  exists = !match.empty();
  return folder + (exists ? match : name);
}

}  // namespace

// The disk's spelling of a name written with either separator.
std::string ResolveNamed(const std::string& path, bool& exists) {
  std::string normal = path;
  for (char& c : normal) {
    if (c == '\\') c = '/';
  }
  return Resolve(normal, exists);
}

std::string ResolvePath(const std::string& path) {
  bool exists = false;
  return ResolveNamed(path, exists);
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

std::optional<std::string> ReadContainedFile(const std::string& path,
                                             const std::vector<std::string>& folders,
                                             size_t maxBytes) {
  namespace fs = std::filesystem;
  auto within = [&folders](const fs::path& candidate, bool resolved) {
    std::string text = candidate.string();
    for (const std::string& folder : folders) {
      std::error_code error;
      fs::path base = resolved ? fs::canonical(folder, error) : fs::path(folder).lexically_normal();
      if (error) continue;
      std::string prefix = base.string();
      if (prefix.empty() || prefix.back() != '/') prefix += '/';
      if (text.rfind(prefix, 0) == 0) return true;
    }
    return false;
  };
  fs::path lexical = fs::path(path).lexically_normal();
  if (!lexical.is_absolute() || !within(lexical, false)) return std::nullopt;
  std::error_code error;
  fs::path real = fs::canonical(ResolvePath(lexical.string()), error);
  if (error || !within(real, true)) return std::nullopt;
  // Non-blocking, so that a pipe put in the file's place meanwhile cannot
  // hold the open; the type is checked on what was actually opened.
  int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::string bytes;
  bool fits = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<unsigned long long>(st.st_size) <= maxBytes;
  char buffer[65536];
  while (fits) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fits = n == 0;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
    fits = bytes.size() <= maxBytes;
  }
  ::close(fd);
  if (!fits) return std::nullopt;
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
  bool exists = false;
  std::string target = ResolveNamed(path, exists);
  if (exists && HoldsBytes(target, bytes)) return;
  struct stat before {};
  if (!exists) before = FolderState(target);
  // A new file rather than a truncated one: the file system flushes a file
  // truncated and written again when it is closed, and that can hold the
  // caller for a good while on a busy disk.
  if (exists) ::unlink(target.c_str());
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowCreateError(path, errno);
  if (!exists) NoteCreated(target, before);
  WriteAll(fd, bytes, path);
  if (::close(fd) != 0) ThrowCreateError(path, errno);
}

void ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  std::string temp;
  int fd = CreateTemporaryBeside(path, temp);
  if (fd < 0) ThrowCreateError(path, errno);
  std::string target = ResolvePath(path);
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

constexpr size_t kTemporarySuffix = 6;

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  return entry.size() == name.size() + 2 + kTemporarySuffix && entry.front() == '.' &&
         entry[name.size() + 1] == '.' &&
         ::strncasecmp(entry.c_str() + 1, name.c_str(), name.size()) == 0;
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  std::string target = ResolvePath(path);
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = target.substr(folder.size());
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix(kTemporarySuffix, ' ');
    for (char& c : suffix) c = letters[pick(random)];
    temporary = folder + "." + name + "." + suffix;
    // Not mkstemp: that makes the file 0600, and the file stays as it is
    // made once it is renamed into place.
    int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void RemoveLeftoverTemporaries(const std::vector<std::string>& paths) {
  // Each folder is read once, however many of its files are asked for.
  std::map<std::string, std::vector<std::string>> namesByFolder;
  for (const std::string& path : paths) {
    const std::string target = ResolvePath(path);
    namesByFolder[FolderOf(target)].push_back(target.substr(target.rfind('/') + 1));
  }
  for (const auto& [folder, names] : namesByFolder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) continue;
    std::vector<std::string> leftovers;
    while (dirent* entry = ::readdir(dir)) {
      for (const std::string& name : names) {
        if (IsTemporaryOf(entry->d_name, name)) {
          leftovers.push_back(entry->d_name);
          break;
        }
      }
    }
    ::closedir(dir);
    for (const std::string& leftover : leftovers) {
      ::unlink((folder + (folder.back() == '/' ? "" : "/") + leftover).c_str());
    }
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

}  // namespace tidewatch
