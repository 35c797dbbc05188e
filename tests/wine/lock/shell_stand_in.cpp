#include "shell_stand_in.h"

#include <commctrl.h>

namespace nlx::testing {

ShellStandIn::ShellStandIn() {
  taskbar_ = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (taskbar_ != nullptr) {
    startButton_ = FindWindowExW(taskbar_, nullptr, L"Button", nullptr);
    taskbarWasVisible_ = IsWindowVisible(taskbar_) != FALSE;
    if (startButton_ != nullptr) startWasVisible_ = styleVisible(startButton_);
    ShowWindow(taskbar_, SW_SHOWNA);
    if (startButton_ != nullptr) ShowWindow(startButton_, SW_SHOWNA);
  }
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"Progman";
  RegisterClassW(&windowClass);
  windowClass.lpszClassName = L"SHELLDLL_DefView";
  RegisterClassW(&windowClass);
  desktop_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"Progman", L"Program Manager", WS_POPUP | WS_VISIBLE,
                             0, 0, 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  view_ = CreateWindowExW(0, L"SHELLDLL_DefView", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, desktop_, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  icons_ = CreateWindowExW(0, WC_LISTVIEWW, L"FolderView", WS_CHILD | WS_VISIBLE | LVS_ICON, 0, 0, 50, 50, view_,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  for (int index = 0; index < 3; ++index) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    wchar_t text[] = L"icon";
    item.pszText = text;
    SendMessageW(icons_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
}

ShellStandIn::~ShellStandIn() {
  if (desktop_ != nullptr) DestroyWindow(desktop_);
  if (taskbar_ != nullptr) {
    if (startButton_ != nullptr) ShowWindow(startButton_, startWasVisible_ ? SW_SHOWNA : SW_HIDE);
    ShowWindow(taskbar_, taskbarWasVisible_ ? SW_SHOWNA : SW_HIDE);
  }
}

}  // namespace nlx::testing
