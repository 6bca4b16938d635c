/*
 * Keeps the tools of every tooltip window in one map, from tooltip handle to its tool records,
 * guarded by one mutex. TooltipProc is registered as the tooltip class's procedure. It adds,
 * removes and replaces tools on the ANSI tool messages, and drops the tooltip's list when the
 * tooltip is destroyed. ToolTextAt then searches every list for the text to show at a client
 * point.
 */
#include "platform/win/Tooltips.h"

#include <map>
#include <mutex>
#include <vector>

namespace tidewatch {

using namespace win;

namespace {

std::mutex toolsMutex;
std::map<HWND, std::vector<TOOLINFO>>& Tools() {
  static std::map<HWND, std::vector<TOOLINFO>> tools;
  return tools;
}

// A tool is identified by its window and id alone; its rectangle, flags and text play no part.
std::vector<TOOLINFO>::iterator FindTool(std::vector<TOOLINFO>& tools, const TOOLINFO& tool) {
  for (auto it = tools.begin(); it != tools.end(); ++it) {
    if (it->hwnd == tool.hwnd && it->uId == tool.uId) return it;
  }
  return tools.end();
}

LRESULT TooltipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    std::lock_guard lock(toolsMutex);
    Tools().erase(hwnd);
    return 0;
  }
  if (msg != TTM_ADDTOOLA && msg != TTM_DELTOOLA && msg != TTM_SETTOOLINFOA) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  const auto* tool = reinterpret_cast<const TOOLINFO*>(lParam);
  // A null record is ignored and answers 0, before any list is made for the tooltip.
  if (tool == nullptr) return 0;
  std::lock_guard lock(toolsMutex);
  auto& tools = Tools()[hwnd];
  switch (msg) {
    case TTM_ADDTOOLA:
      // Adding a window and id pair that is already present keeps the first record and answers 0.
      if (FindTool(tools, *tool) != tools.end()) return 0;
      tools.push_back(*tool);
      return 1;
    case TTM_DELTOOLA: {
      auto found = FindTool(tools, *tool);
      if (found != tools.end()) tools.erase(found);
      return 0;
    }
    default: {
      auto found = FindTool(tools, *tool);
      if (found != tools.end()) *found = *tool;
      return 0;
    }
  }
}

}  // namespace

void RegisterTooltipClass() {
  RegisterClass(WNDCLASS{TOOLTIPS_CLASS, MakeWndProc(&TooltipProc)});
}

bool ToolTextAt(HWND hwnd, POINT client, std::string& text) {
  std::lock_guard lock(toolsMutex);
  for (const auto& [tooltip, tools] : Tools()) {
    for (const TOOLINFO& tool : tools) {
      const RECT& r = tool.rect;
      // Only tools of the asked window that have TTF_SUBCLASS set and non-empty text count.
      if (tool.hwnd != hwnd || (tool.uFlags & TTF_SUBCLASS) == 0 || tool.lpszText.empty()) {
        continue;
      }
      // Right and bottom edges are exclusive: a rectangle from left 0 to right 10 holds x 9 but
      // not x 10. The first match in map order wins.
      if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) {
        text = tool.lpszText;
        return true;
      }
    }
  }
  return false;
}

}  // namespace tidewatch
