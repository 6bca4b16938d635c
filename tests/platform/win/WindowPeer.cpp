// Another process for the window layer's tests: holds a named mutex, shows a
// top-level window with a title (telling when another process activates it),
// or both as a running copy of the program does, until it is ended.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/NamedMutex.h"
#include "platform/win/Windows.h"

using namespace tidewatch;
using namespace tidewatch::win;

namespace {
LRESULT PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ACTIVATE && wParam == WA_ACTIVE) {
    std::printf("activated\n");
    std::fflush(stdout);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (std::strcmp(argv[1], "--mutex") == 0) {
    bool exists = false;
    HANDLE handle = CreateNamedMutex(argv[2], exists);
    std::printf("%s\n", handle != INVALID_HANDLE ? "held" : "taken");
    std::fflush(stdout);
    // Holds the name until told to go.
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) return 0;
    CloseHandle(handle);
    return 0;
  }
  if (std::strcmp(argv[1], "--instance") == 0) {
    bool exists = false;
    if (CreateNamedMutex(argv[2], exists) == INVALID_HANDLE) return 1;
  }
  RegisterClass(WNDCLASS{"Peer", MakeWndProc(&PeerProc)});
  CreateWindowEx(0, "Peer", argv[2], WS_VISIBLE, 0, 0, 100, 100);
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessage(msg)) DispatchMessage(msg);
  return 0;
}
