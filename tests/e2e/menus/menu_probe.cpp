// Drives a projector's menus and tray icon from a second process in the same Wine prefix,
// through the messages the system itself would send.
//   menu_probe command TITLE ID      posts WM_COMMAND of menu item ID to the form window
//   menu_probe tray TITLE MESSAGE    posts the tray icon's callback message with the mouse
//                                    or balloon message MESSAGE (a number)
//   menu_probe syscommand TITLE SC   sends WM_SYSCOMMAND SC (a number) to it
//   menu_probe keys TITLE KEY...     opens the window's menu bar as F10 does, then posts
//                                    each key (down, up, right, left, return, escape) to
//                                    the menu loop
//   menu_probe popup TITLE KEY...    waits for a pop-up menu of the form's process, prints
//                                    "popup", then posts the keys to it
//   menu_probe popup-rect TITLE      waits for a pop-up menu of the form's process and prints
//                                    its desktop rectangle: left top right bottom
//   menu_probe taskbar-buttons       prints how many buttons Wine's taskbar shows (its start
//                                    button among them)
//   menu_probe state TITLE           prints visible|iconic|menu of the form window (shown
//                                    or not): 1 or 0 each, menu 1 when it has a menu bar
//   menu_probe tray-has TITLE        prints 1 when the shell holds the form's tray icon, else 0
//   menu_probe bar-point TITLE       prints "x y": the desktop point over the first menu of the
//                                    form's menu bar, and "bar-height h"
//   menu_probe client-point TITLE X Y
//                                    prints "x y": the desktop point of the form's client
//                                    point X, Y
//
// The form windows are told apart by title; ctest runs cases side by side in one prefix.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kFormClass[] = L"NLXFERN3WINDOW";
constexpr wchar_t kPopupMenuClass[] = L"#32768";
constexpr UINT kTrayCallbackMessage = WM_USER + 1;
constexpr DWORD kWaitMs = 20000;

bool hasClass(HWND window, const wchar_t* className) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return std::wcscmp(name, className) == 0;
}

std::wstring windowText(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

BOOL CALLBACK collectWindow(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

std::vector<HWND> topLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(&collectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The form window with the title, shown or not; waits for it to exist.
HWND findForm(const wchar_t* title) {
  const DWORD start = GetTickCount();
  do {
    for (HWND window : topLevelWindows())
      if (hasClass(window, kFormClass) && windowText(window) == title) return window;
    Sleep(50);
  } while (GetTickCount() - start < kWaitMs);
  return nullptr;
}

DWORD processOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

HWND findPopupMenu(DWORD process) {
  const DWORD start = GetTickCount();
  do {
    for (HWND window : topLevelWindows())
      if (hasClass(window, kPopupMenuClass) && IsWindowVisible(window) && processOf(window) == process) return window;
    Sleep(50);
  } while (GetTickCount() - start < kWaitMs);
  return nullptr;
}

UINT keyCode(const std::wstring& name) {
  if (name == L"down") return VK_DOWN;
  if (name == L"up") return VK_UP;
  if (name == L"right") return VK_RIGHT;
  if (name == L"left") return VK_LEFT;
  if (name == L"return") return VK_RETURN;
  if (name == L"escape") return VK_ESCAPE;
  return 0;
}

// The menu loop reads the keys of its thread whatever window they are posted to.
void postKeys(HWND window, int first, int argc, wchar_t** argv) {
  for (int i = first; i < argc; ++i) {
    const UINT key = keyCode(argv[i]);
    if (key == 0) continue;
    Sleep(150);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
  }
}

// Whether the shell holds the form's icon: an update that changes nothing succeeds only
// for an icon it has.
bool hasTrayIcon(HWND form) {
  NOTIFYICONDATAW data = {};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = form;
  data.uID = 1;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc >= 2 ? argv[1] : L"";
  if (command == L"taskbar-buttons") {
    std::vector<HWND> children;
    if (HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr))
      EnumChildWindows(taskbar, &collectWindow, reinterpret_cast<LPARAM>(&children));
    int shown = 0;
    for (HWND child : children)
      if (hasClass(child, L"Button") && IsWindowVisible(child)) ++shown;
    std::printf("%d\n", shown);
    return 0;
  }
  if (argc < 3) return 2;
  HWND form = findForm(argv[2]);
  if (form == nullptr) return 1;
  if (command == L"command" && argc >= 4) {
    return PostMessageW(form, WM_COMMAND, MAKEWPARAM(std::wcstoul(argv[3], nullptr, 10), 0), 0) ? 0 : 1;
  }
  if (command == L"tray" && argc >= 4) {
    return PostMessageW(form, kTrayCallbackMessage, 1, std::wcstol(argv[3], nullptr, 0)) ? 0 : 1;
  }
  if (command == L"syscommand" && argc >= 4) {
    SendMessageTimeoutW(form, WM_SYSCOMMAND, std::wcstoul(argv[3], nullptr, 0), 0, SMTO_NORMAL, 5000, nullptr);
    return 0;
  }
  if (command == L"keys") {
    PostMessageW(form, WM_SYSCOMMAND, SC_KEYMENU, 0);
    Sleep(300);
    postKeys(form, 3, argc, argv);
    return 0;
  }
  if (command == L"popup") {
    HWND popup = findPopupMenu(processOf(form));
    if (popup == nullptr) return 1;
    std::printf("popup\n");
    std::fflush(stdout);
    Sleep(200);
    postKeys(popup, 3, argc, argv);
    return 0;
  }
  if (command == L"tray-has") {
    std::printf("%d\n", hasTrayIcon(form) ? 1 : 0);
    return 0;
  }
  if (command == L"popup-rect") {
    HWND popup = findPopupMenu(processOf(form));
    RECT rect = {};
    if (popup == nullptr || !GetWindowRect(popup, &rect)) return 1;
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
  }
  if (command == L"bar-point") {
    POINT client = {0, 0};
    ClientToScreen(form, &client);
    const int barHeight = GetSystemMetrics(SM_CYMENU);
    std::printf("%ld %ld\nbar-height %d\n", client.x + 15, client.y - barHeight / 2, barHeight);
    return 0;
  }
  if (command == L"state") {
    std::printf("%d|%d|%d\n", IsWindowVisible(form) ? 1 : 0, IsIconic(form) ? 1 : 0, GetMenu(form) != nullptr ? 1 : 0);
    return 0;
  }
  if (command == L"client-point" && argc >= 5) {
    POINT at = {std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10)};
    ClientToScreen(form, &at);
    std::printf("%ld %ld\n", at.x, at.y);
    return 0;
  }
  return 2;
}
