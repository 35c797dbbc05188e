#include "window_driver.h"
#include <cwctype>

namespace nlx::testing {
namespace {

struct Search {
  const std::wstring* caption;
  int requiredControl;
  DWORD process;
  HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  if (windowClass(window) != L"#32770" || windowText(window) != *search->caption) return TRUE;
  if (search->requiredControl != 0 && GetDlgItem(window, search->requiredControl) == nullptr) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK collectChild(HWND window, LPARAM context) {
  auto* children = reinterpret_cast<std::vector<ChildControl>*>(context);
  children->push_back({window, GetDlgCtrlID(window), windowClass(window), windowText(window),
                       static_cast<LONG>(GetWindowLongW(window, GWL_STYLE))});
  return TRUE;
}

BOOL CALLBACK closeDialog(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && windowClass(window) == L"#32770") PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

void closeAllDialogs() { EnumWindows(closeDialog, 0); }

std::wstring windowText(HWND window) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

std::wstring windowClass(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  std::wstring name = buffer;
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  return name;
}

HWND waitForDialog(const std::wstring& caption, int requiredControl, int timeoutMs, DWORD process) {
  if (process == 0) process = GetCurrentProcessId();
  for (int waited = 0; waited <= timeoutMs; waited += 10) {
    Search search{&caption, requiredControl, process, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(10);
  }
  return nullptr;
}

std::vector<ChildControl> childControls(HWND parent) {
  std::vector<ChildControl> children;
  EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

void pressButton(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool waitUntilClosed(HWND window, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 10) {
    if (!IsWindow(window)) return true;
    Sleep(10);
  }
  return false;
}

}  // namespace nlx::testing
