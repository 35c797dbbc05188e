#include "nlx/lock/shell_items.h"

namespace nlx::lock {
namespace {

struct ClassSearch {
  const wchar_t* className;
  std::vector<HWND>* found;
};

BOOL CALLBACK collectTopLevel(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ClassSearch*>(data);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (lstrcmpiW(name, search->className) == 0) search->found->push_back(window);
  return TRUE;
}

std::vector<HWND> topLevelWindowsOfClass(const wchar_t* className) {
  std::vector<HWND> found;
  ClassSearch search{className, &found};
  EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&search));
  return found;
}

// The desktop's view: under Progman, or under a WorkerW once the shell has moved it there
// for a wallpaper slide show.
HWND desktopView() {
  for (HWND progman : topLevelWindowsOfClass(L"Progman"))
    if (HWND view = FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr)) return view;
  for (HWND worker : topLevelWindowsOfClass(L"WorkerW"))
    if (HWND view = FindWindowExW(worker, nullptr, L"SHELLDLL_DefView", nullptr)) return view;
  return nullptr;
}

}  // namespace

std::vector<HWND> shellItemWindows(ShellItem item) {
  std::vector<HWND> windows;
  switch (item) {
    case ShellItem::Taskbar:
      windows = topLevelWindowsOfClass(L"Shell_TrayWnd");
      for (HWND secondary : topLevelWindowsOfClass(L"Shell_SecondaryTrayWnd")) windows.push_back(secondary);
      break;
    case ShellItem::StartButton:
      // A child button of the taskbar in older shells, a window of its own in Vista and 7.
      for (HWND tray : topLevelWindowsOfClass(L"Shell_TrayWnd"))
        if (HWND button = FindWindowExW(tray, nullptr, L"Button", nullptr)) windows.push_back(button);
      if (HWND orb = FindWindowExW(nullptr, nullptr, L"Button", L"Start")) windows.push_back(orb);
      break;
    case ShellItem::Desktop: windows = topLevelWindowsOfClass(L"Progman"); break;
    case ShellItem::DesktopIcons:
      if (HWND view = desktopView()) {
        if (HWND icons = FindWindowExW(view, nullptr, L"SysListView32", nullptr)) windows.push_back(icons);
      }
      break;
  }
  return windows;
}

// A window's own visible style: the Start button and the icons count as showing while
// the taskbar or desktop they lie in is hidden, since they come back with it.
bool shellItemShowing(ShellItem item) {
  for (HWND window : shellItemWindows(item))
    if ((GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0) return true;
  return false;
}

void showShellItem(ShellItem item, bool show, bool async) {
  const int command = show ? SW_SHOWNA : SW_HIDE;
  for (HWND window : shellItemWindows(item)) {
    if (async) ShowWindowAsync(window, command);
    else ShowWindow(window, command);
  }
}

}  // namespace nlx::lock
