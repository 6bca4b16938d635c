#pragma once

class QWidget;

namespace tidewatch {

// Whether a top-level window has an entry in the desktop's task list, as the
// shown state of the program's application window decides.
//
// On X11 the entry is the window's _NET_WM_STATE_SKIP_TASKBAR state: asked of
// the window manager while the window is mapped, and written on the window
// itself so that it holds without one and when the window is mapped again.
// Wayland has no protocol by which a client keeps a window mapped but out of
// the task list; there the entry goes only with the window itself, which is
// what hiding the main window in the notification area does anyway.
void SetTaskbarEntry(QWidget* window, bool shown);

}  // namespace tidewatch
