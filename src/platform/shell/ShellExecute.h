#pragma once

#include <functional>
#include <string>

namespace tidewatch {

// Hands a web or mail address to the desktop, which opens it with the user's
// program for it. Addresses come from feeds too, so only http:, https: and
// mailto: ones are handed over; anything else is refused. Returns whether
// the desktop accepted it.
bool ShellOpen(const std::string& target);

// Hands one of the program's own files to the desktop.
bool ShellOpenFile(const std::string& path);

// Tests put a recorder in place of the desktop; an empty function restores it.
using TShellOpenFunc = std::function<bool(const std::string&)>;
void SetShellOpenHandler(TShellOpenFunc handler);

}  // namespace tidewatch
