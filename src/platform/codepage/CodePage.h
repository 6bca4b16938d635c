#pragma once

#include <string>

namespace tidewatch {

// The system's ANSI code page, 936 (GBK). Inside the program text is UTF-8;
// it becomes GBK only where it meets files and byte-counted limits.

// UTF-8 to GBK; a character GBK cannot hold becomes "?".
std::string ToAnsi(const std::string& utf8);
// GBK to UTF-8; a byte sequence GBK does not define becomes U+FFFD.
std::string FromAnsi(const std::string& ansi);

}  // namespace tidewatch
