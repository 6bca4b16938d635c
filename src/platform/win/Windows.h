#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/thread/Thread.h"

namespace tidewatch::win {

// The window layer: window handles with their procedures, per-thread message
// queues, sent and posted messages, timers and the few window services the
// program's components rest on. It needs no toolkit; the toolkit glue only
// pumps the main thread's queue from its own event loop.

struct HWND__;
using HWND = HWND__*;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window procedure as a value: calling it runs the callable behind it, and
// two values are equal exactly when they name the same callable.
class WNDPROC {
 public:
  WNDPROC() = default;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const WNDPROC&) const = default;
  std::uint32_t Id() const { return id_; }

 private:
  friend class TWndProcTable;
  explicit WNDPROC(std::uint32_t id) : id_(id) {}
  std::uint32_t id_ = 0;
};

using TWndProcFunction = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TWndProcCallable = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// The same function always gives the same value.
WNDPROC MakeWndProc(TWndProcFunction function);
// A procedure bound to an object; it stays valid until freed.
WNDPROC MakeObjectWndProc(TWndProcCallable callable);
void FreeObjectWndProc(WNDPROC proc);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct POINT {
  int x = 0;
  int y = 0;
};
struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
struct WNDCLASS {
  std::string className;
  WNDPROC proc;
};

inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(0xffff);

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

// Where a point of a window lies, as WM_NCHITTEST answers. Plain numbers: a
// hook may answer codes of its own.
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTCLOSE = 20;

constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr int LOWORD(std::uintptr_t value) {
  return static_cast<int>(value & 0xFFFF);
}
// The signed coordinates that mouse messages carry in lParam.
constexpr int GET_X_LPARAM(LPARAM value) {
  return static_cast<std::int16_t>(value & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM value) {
  return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

// Virtual-key codes of the keys the program handles itself.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_ALLINPUT = 0x04FF;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;

// Windows-classic metrics at 96 dots per inch, which the program's drawing
// is laid out for; the screen size comes from the toolkit when there is one.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXSMSIZE = 52;
constexpr int SM_CYSMSIZE = 53;
int GetSystemMetrics(int index);

bool RegisterClass(const WNDCLASS& windowClass);
bool UnregisterClass(const std::string& className);
bool GetClassInfo(const std::string& className, WNDCLASS& windowClass);

// The window belongs to the calling thread. WM_CREATE reaches its procedure
// first; a procedure answering -1 refuses the window.
HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& title,
                    DWORD style, int x, int y, int width, int height);
// Only the owning thread may destroy a window; WM_DESTROY then WM_NCDESTROY
// reach its procedure, and its timers go with it.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
std::thread::id GetWindowThreadId(HWND hwnd);
std::string GetClassName(HWND hwnd);

// Subclassing: the previous procedure is returned so it can be chained to.
WNDPROC GetWindowProc(HWND hwnd);
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
DWORD GetWindowLong(HWND hwnd, int index);
DWORD SetWindowLong(HWND hwnd, int index, DWORD value);

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool PostThreadMessage(std::thread::id thread, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// False once WM_QUIT is retrieved.
bool GetMessage(MSG& msg);
bool PeekMessage(MSG& msg, UINT removeFlags);
LRESULT DispatchMessage(const MSG& msg);
// Waits for `object` (which may be null), for queue input of `wakeMask` or
// for the time-out. Answers WAIT_OBJECT_0 for the object, WAIT_OBJECT_0 + 1
// for input, WAIT_TIMEOUT otherwise.
DWORD MsgWaitForMultipleObjects(const TWaitable* object, DWORD milliseconds, DWORD wakeMask);

// Timers post WM_TIMER to the window, wParam = the id, while the queue has
// nothing else to give.
bool SetTimer(HWND hwnd, std::uintptr_t id, UINT milliseconds);
bool KillTimer(HWND hwnd, std::uintptr_t id);

// Names map to numbers from 0xC000 up; the same name gives the same number.
UINT RegisterWindowMessage(const std::string& name);

// Sent through the procedure as WM_SETTEXT / WM_GETTEXT, as the caption
// watch of the window hooks relies on.
bool SetWindowText(HWND hwnd, const std::string& text);
std::string GetWindowText(HWND hwnd);
// The first top-level window with that title (and class, when given): in this
// process, else in another process of the same user.
HWND FindWindow(const std::string& className, const std::string& title);

// A window of the table that stands for a real window of the desktop. What
// the layer is asked to do to it is passed on; what the desktop did to it is
// told back with WindowChangedByDesktop, so the two never disagree.
struct TWindowPeer {
  std::function<void(int command)> show;
  std::function<void()> raise;
  std::function<void()> activate;
  std::function<void(const std::string& text)> titleChanged;
  std::function<void()> repaint;
};
void SetWindowPeer(HWND hwnd, TWindowPeer peer);
// The real window is now shown or hidden, minimised, maximised or neither;
// the window's procedure hears of each change as from ShowWindow.
void WindowChangedByDesktop(HWND hwnd, bool visible, bool minimized, bool maximized);

bool ShowWindow(HWND hwnd, int command);
// Asks the window to paint itself, frame included, soon.
bool RedrawWindow(HWND hwnd);
// Whether windows' frames are drawn in the desktop's themed look. The forms
// draw the classic frame, so never.
bool IsThemeActive();
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);
bool BringWindowToTop(HWND hwnd);
bool SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
bool GetWindowRect(HWND hwnd, RECT& rect);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height);

HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
bool GetCursorPos(POINT& point);
bool SetCursorPos(int x, int y);

// Wait-free helpers for the message loops of the program.
bool IsMainThread();
// Dispatches everything pending in the calling thread's queue, sent and
// posted; a WM_QUIT found there marks the application as terminating.
void DispatchPendingMessages();
// The toolkit's pending events, then DispatchPendingMessages. With `wait`,
// blocks first until there is something to handle.
void PumpMessages(bool wait);
bool ApplicationTerminating();
void SetApplicationTerminating();

// How the toolkit glue takes part: a wake-up asks for one pump of the main
// thread's queue soon; `pump` runs the toolkit's own pending events.
struct TToolkitHooks {
  std::function<void()> wakeMainThread;
  std::function<void(bool wait)> pump;
  std::function<bool(POINT&)> getCursorPos;
  std::function<bool(int, int)> setCursorPos;
  std::function<int(int index)> screenMetric;
};
void SetToolkitHooks(TToolkitHooks hooks);
// Milliseconds until the main thread's next timer is due, -1 without timers.
int MainThreadTimerDueIn();

}  // namespace tidewatch::win
