#pragma once

#include <string>

// INI files by the rules of the platform's private-profile functions: section
// and key names match without regard to ASCII case, values are trimmed and
// cut to 2047 characters, the file is in the ANSI code page. Strings in and
// out are UTF-8.

// The value of `key` in `section`, or `defaultValue` when the file, the
// section or the key is missing or the file cannot be read.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path);

// One reading of an INI file, for a caller that reads many values at once;
// a missing or unreadable file reads as empty.
class TProfile {
 public:
  explicit TProfile(const std::string& path);
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& defaultValue) const;

 private:
  std::string text_;
};

// Sets `key` in `section` to `value`, adding the section and the key when
// they are missing. The file is replaced as a whole, atomically. Returns
// false when it cannot be written.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path);
