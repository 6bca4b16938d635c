#pragma once

#include <functional>
#include <string>

// Hands a web address or a file to the desktop, which opens it with the
// user's program for it. Returns whether the desktop accepted it.
bool ShellOpen(const std::string& target);

// Tests put a recorder in place of the desktop; an empty function restores it.
using TShellOpenFunc = std::function<bool(const std::string&)>;
void SetShellOpenHandler(TShellOpenFunc handler);
