#pragma once

#include <string>

namespace tidewatch {

// The system's ANSI code page, 936 (GBK). Inside the program text is UTF-8;
// it becomes GBK only where it meets files and byte-counted limits.

// UTF-8 to GBK; a character GBK cannot hold becomes "?".
std::string ToAnsi(const std::string& utf8);
// GBK to UTF-8; a byte sequence GBK does not define becomes U+FFFD.
std::string FromAnsi(const std::string& ansi);
// The longest start of the text whose GBK form fits in `bytes` bytes,
// never cutting a character in two.
std::string CutAnsi(const std::string& utf8, std::size_t bytes);

}  // namespace tidewatch
