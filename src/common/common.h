#pragma once

#include <string>

namespace tidewatch {

// Paths, settings and the desktop shell, as every unit of the program uses them.

// The folder of the program file, with "/" appended.
std::string ProgramFolder();
// The current directory, with "/" appended unless it ends with one.
std::string WorkingFolder();

// One-shot INI accessors: each opens the file, reads or writes one value and
// closes it again. Reads never fail; they fall back to the default.
bool ReadIniBool(const std::string& path, const std::string& section, const std::string& key,
                 bool defaultValue);
int ReadIniInteger(const std::string& path, const std::string& section, const std::string& key,
                   int defaultValue);
// Throws "Unable to write to <path>" when the value cannot be written.
void WriteIniBool(const std::string& path, const std::string& section, const std::string& key,
                  bool value);

// An INI value as an integer: blanks, an optional sign, then decimal digits
// or hexadecimal ones after "0x", "0X", "$", "x" or "X". Anything else,
// including an empty value or trailing characters, gives the default.
int ParseIniInteger(const std::string& text, int defaultValue);

// Hands a web or mail address, or the program's help file, to the desktop.
// Any other target is refused. Returns whether the desktop took it.
bool OpenWithShell(const std::string& target);

// `text` with "0" put in front until it is `width` characters long.
std::string ZeroPad(const std::string& text, int width);
inline std::string ZeroPad(int number, int width) {
  return ZeroPad(std::to_string(number), width);
}

}  // namespace tidewatch
