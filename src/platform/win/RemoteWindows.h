#pragma once

#include <string>
#include <vector>

#include "platform/win/Windows.h"

namespace tidewatch::win {

// Top-level windows of other processes of the same user, found by title.
// Each process listens on one local socket per title of its own top-level
// windows; another process connects to it to find the window and to ask it
// to restore, come to the top or take the foreground.

// Keep the listeners in step with this window's title (or its absence).
void PublishWindowTitle(HWND hwnd);
void WithdrawWindowTitle(HWND hwnd);

HWND FindRemoteWindow(const std::string& title);
bool IsRemoteWindow(HWND hwnd);
std::string RemoteWindowTitle(HWND hwnd);
bool RemoteShowWindow(HWND hwnd, int command);
bool RemoteIsIconic(HWND hwnd);
bool RemoteBringWindowToTop(HWND hwnd);
bool RemoteSetForegroundWindow(HWND hwnd);

// Local top-level window lookups that never leave the process.
HWND FindLocalWindow(const std::string& className, const std::string& title);
std::vector<std::string> LocalTopLevelTitles();

}  // namespace tidewatch::win
