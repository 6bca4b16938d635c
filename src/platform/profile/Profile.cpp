/*
 * Reads and edits INI files as lists of lines held in memory. TProfile reads the whole file once,
 * with line ends stripped. Get walks the lines, tracking whether the latest section header
 * matches, and returns the first matching key's value unquoted and cut to length. Names are turned
 * to ANSI before they are compared, and values come back as UTF-8. Set edits the lines in memory,
 * and Write joins them with CRLF and replaces the file atomically.
 */
#include "platform/profile/Profile.h"

#include <strings.h>

#include <string_view>
#include <vector>

#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"

namespace tidewatch {

namespace {

// Limit in bytes of the ANSI text, applied before conversion back to UTF-8.
constexpr size_t kMaxValue = 2047;

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  // A line of only blanks trims to an empty view.
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A "[name]" line gives its name; anything else gives nothing.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  size_t close = line.find(']');
  // "[ Main ]" gives "Main"; without a ']' the rest of the line is the name, and text after ']' is
  // ignored.
  name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  return true;
}

bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c".
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

// "a\r\nb\n" gives "a" and "b": a final newline adds no empty line, but empty lines inside are
// kept.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// One pair of matching quotes is removed, so "'x'" gives x, while a value opening with '"' and
// closing with '\'' stays as it is.
std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, kMaxValue));
}

}  // namespace

TProfile::TProfile(const std::string& path) {
  try {
    const std::string text = ReadFileBytes(path);
    for (std::string_view line : SplitLines(text)) lines_.emplace_back(line);
  } catch (const EFileError&) {
    // A missing file reads as empty and stays writable; an existing file that failed to read is
    // marked unreadable.
    readable_ = !FileExists(path);
  }
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path) {
  // Each call reads the file anew.
  return TProfile(path).Get(section, key, defaultValue);
}

std::string TProfile::Get(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const {
  std::string ansiSection = ToAnsi(section);
  std::string ansiKey = ToAnsi(key);
  bool inSection = false;
  for (std::string_view line : lines_) {
    std::string_view name;
    if (SectionName(line, name)) {
      // Every header resets the match, so each repeated section is searched in turn and the first
      // matching key in file order wins.
      inSection = SameName(name, ansiSection);
      continue;
    }
    std::string_view lineKey, value;
    if (inSection && KeyLine(line, lineKey, value) && SameName(lineKey, ansiKey)) {
      return FromAnsi(Unquote(value));
    }
  }
  return defaultValue;
}

void TProfile::Set(const std::string& section, const std::string& key, const std::string& value) {
  std::string ansiSection = ToAnsi(section);
  std::string ansiKey = ToAnsi(key);
  std::string entry = ansiKey + "=" + ToAnsi(value);
  // The first such key of a matching section takes the value; a new key goes
  // after the last key line of the last matching section.
  bool inSection = false;
  bool sectionSeen = false;
  size_t insertAt = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i], name)) {
      inSection = SameName(name, ansiSection);
      if (inSection) {
        sectionSeen = true;
        // Starting just after the header, a key added to an empty section lands directly below it.
        insertAt = i + 1;
      }
      continue;
    }
    std::string_view lineKey, lineValue;
    if (inSection && KeyLine(lines_[i], lineKey, lineValue)) {
      if (SameName(lineKey, ansiKey)) {
        lines_[i] = entry;
        return;
      }
      insertAt = i + 1;
    }
  }
  if (sectionSeen) {
    lines_.insert(lines_.begin() + static_cast<long>(insertAt), entry);
  } else {
    // A missing section is appended at the end of the file with the key as its only line.
    lines_.push_back("[" + ansiSection + "]");
    lines_.push_back(entry);
  }
}

bool TProfile::Write(const std::string& path) const {
  std::string bytes;
  // Every line, the last included, ends in CRLF whatever endings the file had.
  for (const std::string& line : lines_) bytes += line + "\r\n";
  try {
    ReplaceFileAtomically(path, bytes);
  } catch (const EFileError&) {
    return false;
  }
  return true;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path) {
  TProfile profile(path);
  // Without this check, an existing file that could not be read would be replaced by only the new
  // entry.
  if (!profile.Readable()) return false;
  profile.Set(section, key, value);
  return profile.Write(path);
}

}  // namespace tidewatch
