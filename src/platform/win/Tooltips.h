#pragma once

#include <string>

#include "platform/win/Windows.h"

namespace tidewatch {

// The tooltip control: a window of the class "tooltips_class32" that keeps
// tools (a window, an id, a rectangle of its client area and a text) and is
// asked for the text under the pointer when the pointer rests on a window.

inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

constexpr win::DWORD TTS_ALWAYSTIP = 0x01;
constexpr win::DWORD TTS_NOPREFIX = 0x02;
constexpr win::UINT TTF_SUBCLASS = 0x0010;

constexpr win::UINT TTM_ADDTOOLA = win::WM_USER + 4;
constexpr win::UINT TTM_DELTOOLA = win::WM_USER + 5;
constexpr win::UINT TTM_SETTOOLINFOA = win::WM_USER + 9;

// The tool record, passed by address in lParam.
struct TOOLINFO {
  win::UINT cbSize = 0;
  win::UINT uFlags = 0;
  win::HWND hwnd = nullptr;
  std::uintptr_t uId = 0;
  win::RECT rect;
  std::string lpszText;
};
// The size the record has on the desktop the program was made for.
constexpr win::UINT TOOLINFO_SIZE = 44;

// Makes the class known; CreateWindowEx with it then makes a tooltip window.
void RegisterTooltipClass();
// The text of a subclassing tool of any tooltip window whose rectangle on
// `hwnd` holds the client point; false when none does.
bool ToolTextAt(win::HWND hwnd, win::POINT client, std::string& text);

}  // namespace tidewatch
