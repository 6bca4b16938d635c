#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tidewatch {

// Files by name, as the program names them: base folder plus a relative path
// whose letter case need not match the disk ("db/file01.xml" and
// "db/FILE01.XML" reach one file). "\" is taken as a separator too.

class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The path on disk that `path` names: each existing component looked up
// without regard to ASCII letter case; the rest kept as written.
std::string ResolvePath(const std::string& path);

bool FileExists(const std::string& path);

// The whole file as bytes; throws EFileError when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// The bytes of a regular file that lies under one of `folders`, both before
// and after symbolic links are resolved, and holds at most `maxBytes`;
// nothing for any other path. Never opens anything outside the folders and
// never waits on a pipe or a device.
std::optional<std::string> ReadContainedFile(const std::string& path,
                                             const std::vector<std::string>& folders,
                                             size_t maxBytes);

// The file's text up to its first CR or LF, converted from the ANSI code
// page. Throws EFileError when the file is missing, unreadable or empty.
std::string ReadFirstLine(const std::string& path);

// Writes each line in the ANSI code page followed by CR LF, replacing the
// file; a file that already holds those bytes is left as it is. Throws EFileError with "Cannot
// create file" when it cannot.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Writes bytes to a temporary file beside `path` and renames it into place,
// so the file is either the old one or the new one, never half of either.
void ReplaceFileAtomically(const std::string& path, const std::string& bytes);

// Creates an empty temporary file beside `path` (a file already on disk
// under another letter case counts), named "." + its name + "." + six
// characters, with the permissions a new file gets. Returns its descriptor
// and sets `temporary`, or returns -1 with errno set.
int CreateTemporaryBeside(const std::string& path, std::string& temporary);

// Removes the temporary files of each path that a run killed before its
// rename left behind.
void RemoveLeftoverTemporaries(const std::vector<std::string>& paths);

// The folder of the running executable and the current directory, each
// with a trailing "/".
std::string ExecutableFolder();
std::string CurrentFolder();
// Tests that lay out a program folder of their own point ExecutableFolder
// there; an empty path restores the real one.
void SetExecutableFolder(const std::string& folder);

}  // namespace tidewatch
