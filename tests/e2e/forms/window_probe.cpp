// Looks at the projector's windows from a second process in the same Wine prefix.
//   window_probe list         one line per form window and per pop-up owned by one:
//                             kind|title|visible|left,top,width,height|alpha
//                             (alpha: the layered window alpha, or -1)
//   window_probe close TITLE  posts WM_CLOSE to the form window with that title
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr wchar_t kFormClass[] = L"NLXFERN3WINDOW";

bool isFormWindow(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return std::wcscmp(name, kFormClass) == 0;
}

BOOL CALLBACK listWindow(HWND window, LPARAM) {
  const char* kind = nullptr;
  if (isFormWindow(window)) {
    kind = "form";
  } else if (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr && isFormWindow(owner)) {
    kind = "owned";
  }
  if (kind == nullptr) return TRUE;
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  RECT rect = {};
  GetWindowRect(window, &rect);
  BYTE alpha = 0;
  DWORD flags = 0;
  const int layeredAlpha =
      GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha : -1;
  std::printf("%s|%ls|%d|%ld,%ld,%ld,%ld|%d\n", kind, title, IsWindowVisible(window) ? 1 : 0, rect.left, rect.top,
              rect.right - rect.left, rect.bottom - rect.top, layeredAlpha);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 2 && std::wcscmp(argv[1], L"list") == 0) {
    EnumWindows(&listWindow, 0);
    return 0;
  }
  if (argc >= 3 && std::wcscmp(argv[1], L"close") == 0) {
    HWND window = FindWindowW(kFormClass, argv[2]);
    if (window == nullptr) return 1;
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  std::fputs("usage: window_probe list | close TITLE\n", stderr);
  return 2;
}
