#include "win32/modal.h"

#include <algorithm>

namespace quorvel::win32 {

bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HBRUSH ground, HICON icon,
                         HICON small_icon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hIconSm = small_icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = ground;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void PlaceOver(HWND window, HWND owner, SIZE size) {
  RECT over{};
  if (owner != nullptr) {
    GetWindowRect(owner, &over);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&over, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& room = monitor.rcWork;
  size.cx = std::min<LONG>(size.cx, room.right - room.left);
  size.cy = std::min<LONG>(size.cy, room.bottom - room.top);
  int x = over.left + (over.right - over.left - size.cx) / 2;
  int y = over.top + (over.bottom - over.top - size.cy) / 2;
  x = std::max<int>(room.left, std::min<int>(x, room.right - size.cx));
  y = std::max<int>(room.top, std::min<int>(y, room.bottom - size.cy));
  SetWindowPos(window, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowModal(HWND window, HWND owner) {
  if (owner != nullptr) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
}

bool RunModal(HWND window, HWND owner, const bool& done, const std::function<bool(MSG&)>& key) {
  bool ending = false;
  MSG msg;
  while (!done) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      ending = true;
      break;
    }
    if (got == -1) break;
    if (key && key(msg)) continue;
    if (!IsDialogMessageW(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (owner != nullptr) EnableWindow(owner, TRUE);
  DestroyWindow(window);
  return !ending;
}

}  // namespace quorvel::win32
