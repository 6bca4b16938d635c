/*
 * Implements the shared helpers for folders, INI settings, shell opening and zero padding as thin
 * wrappers over the platform's file, profile and shell calls. The INI readers chain together:
 * ReadIniBool goes through ReadIniInteger, which reads the raw text and hands it to
 * ParseIniInteger. So every read ends in that parser's fallback rules.
 */
#include "common/common.h"

#include <cstdint>

#include "app/SysUtils.h"
#include "platform/files/Files.h"
#include "platform/profile/Profile.h"
#include "platform/shell/ShellExecute.h"

namespace tidewatch {

std::string ProgramFolder() {
  return ExecutableFolder();
}

std::string WorkingFolder() {
  return CurrentFolder();
}

// Walks the text once: blanks, sign, base prefix, then digits, with any character that is not a
// digit of the base giving the default. Examples: " -5" gives -5, "$FF" gives 255, "0xFFFFFFFF"
// gives -1 after the 32-bit cast, and "12a" gives the default.
int ParseIniInteger(const std::string& text, int defaultValue) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  } else if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    i += 1;
  }
  // Reached when nothing is left after blanks, sign or prefix, e.g. "", "-" or "0x".
  if (i >= text.size()) return defaultValue;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
    // 99 marks a character that is no digit at all, so it fails both bases.
    if (digit >= base) return defaultValue;
    value = value * base + digit;
    // Decimal must fit a signed 32-bit number; hexadecimal may use all 32 bits.
    if (value > (base == 10 ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull)) {
      return defaultValue;
    }
  }
  // The value goes through uint32, so a hexadecimal value above 0x7FFFFFFF wraps to a negative
  // int, e.g. 0x80000000 becomes -2147483648.
  auto result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return negative ? static_cast<int>(-static_cast<std::int64_t>(result)) : result;
}

int ReadIniInteger(const std::string& path, const std::string& section, const std::string& key,
                   int defaultValue) {
  // A missing key reads as the empty string, which the parser turns into the default.
  std::string value = GetPrivateProfileString(section, key, "", path);
  return ParseIniInteger(value, defaultValue);
}

bool ReadIniBool(const std::string& path, const std::string& section, const std::string& key,
                 bool defaultValue) {
  // Any non-zero number is true, e.g. "2"; text that does not parse, such as "yes", gives the
  // default.
  return ReadIniInteger(path, section, key, defaultValue ? 1 : 0) != 0;
}

void WriteIniBool(const std::string& path, const std::string& section, const std::string& key,
                  bool value) {
  if (!WritePrivateProfileString(section, key, value ? "1" : "0", path)) {
    throw Exception(Format("Unable to write to %s", path));
  }
}

bool OpenWithShell(const std::string& target) {
  // Only an exact match with help.txt in the current directory goes to ShellOpenFile. Every other
  // target goes to ShellOpen, including another spelling of the same path.
  if (target == WorkingFolder() + "help.txt") return ShellOpenFile(target);
  return ShellOpen(target);
}

std::string ZeroPad(const std::string& text, int width) {
  // Example: "7" at width 3 gives "007"; text already as long as the width, or longer, comes back
  // unchanged.
  int missing = width - static_cast<int>(text.size());
  return missing > 0 ? std::string(static_cast<size_t>(missing), '0') + text : text;
}

}  // namespace tidewatch
