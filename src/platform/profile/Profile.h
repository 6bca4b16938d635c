#pragma once

#include <string>
#include <vector>

namespace tidewatch {

// INI files by the rules of the platform's private-profile functions: section
// and key names match without regard to ASCII case, values are trimmed and
// cut to 2047 characters, the file is in the ANSI code page. Strings in and
// out are UTF-8.

// The value of `key` in `section`, or `defaultValue` when the file, the
// section or the key is missing or the file cannot be read.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path);

// One reading of an INI file, for a caller that reads or sets many values
// at once and writes them back in one replacement of the file. A missing
// or unreadable file reads as empty.
class TProfile {
 public:
  explicit TProfile(const std::string& path);
  // False when the file exists but could not be read.
  bool Readable() const { return readable_; }
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& defaultValue) const;
  // Sets `key` in `section` to `value` in memory, adding the section and the
  // key when they are missing.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Replaces the file as a whole, atomically; false when it cannot be written.
  bool Write(const std::string& path) const;

 private:
  std::vector<std::string> lines_;
  bool readable_ = true;
};

// Sets `key` in `section` to `value` in the file, adding the section and the
// key when they are missing. The file is replaced as a whole, atomically.
// Returns false when it cannot be written.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path);

}  // namespace tidewatch
