// Looks at the projector's windows from a second process in the same Wine prefix.
//   window_probe list         one line per form window and per pop-up owned by one:
//                             kind|title|visible|left,top,width,height|alpha
//                             (alpha: the layered window alpha, or -1)
//   window_probe close TITLE  posts WM_CLOSE to the form window with that title
//   window_probe altf4 TITLE  posts the Alt+F4 key to it (a form closes for good)
//   window_probe owned TITLE  one line per window owned by the form window with that
//                             title, shown or not: class|visible|left,top,width,height
//   window_probe wait TITLE [MS]
//                             waits until a visible form window has that title and
//                             prints its list line; status 1 when none came in time
//   window_probe kill TITLE       ends the process whose visible form window has that
//                             title at once, as a crash or the task manager would
//   window_probe usage TITLE      what the process whose visible form window has that title
//                             holds: usage|handles|GDI objects|USER objects|working set KiB|
//                             private bytes KiB
//   window_probe gone TITLE [MS]
//                             waits until no visible form window has that title
//   window_probe resize TITLE WIDTH HEIGHT
//                             gives the form window with that title a new outer size
//   window_probe box FORM CAPTION TEXT ok|cancel|yes|no [MS]
//                             waits for a message box with that caption whose text
//                             holds TEXT, shown by the process whose visible form
//                             window is titled FORM; prints box|caption|text and
//                             presses the button
//
// Tests running side by side share the prefix, so a box is told apart by the process
// that shows it as well as by its caption and text.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kFormClass[] = L"NLXFERN3WINDOW";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr DWORD kDefaultWaitMs = 20000;
constexpr DWORD kPollMs = 50;

bool hasClass(HWND window, const wchar_t* className) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return std::wcscmp(name, className) == 0;
}

bool isFormWindow(HWND window) { return hasClass(window, kFormClass); }

std::wstring windowText(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

void printListLine(const char* kind, HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  BYTE alpha = 0;
  DWORD flags = 0;
  const int layeredAlpha =
      GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha : -1;
  std::printf("%s|%ls|%d|%ld,%ld,%ld,%ld|%d\n", kind, windowText(window).c_str(), IsWindowVisible(window) ? 1 : 0,
              rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, layeredAlpha);
}

BOOL CALLBACK listWindow(HWND window, LPARAM) {
  const char* kind = nullptr;
  if (isFormWindow(window)) {
    kind = "form";
  } else if (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr && isFormWindow(owner)) {
    kind = "owned";
  }
  if (kind != nullptr) printListLine(kind, window);
  return TRUE;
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

// The first visible form window with the title, or null.
HWND findVisibleForm(const wchar_t* title) {
  for (HWND window : topLevelWindows()) {
    if (isFormWindow(window) && IsWindowVisible(window) && windowText(window) == title) return window;
  }
  return nullptr;
}

// The texts of a dialog's static controls, joined: a message box shows its text in one.
std::wstring staticTexts(HWND dialog) {
  std::vector<HWND> children;
  EnumChildWindows(dialog, &collectWindow, reinterpret_cast<LPARAM>(&children));
  std::wstring joined;
  for (HWND child : children) {
    const std::wstring text = windowText(child);
    if (!hasClass(child, L"Static") || text.empty()) continue;
    if (!joined.empty()) joined += L" ";
    joined += text;
  }
  return joined;
}

DWORD processOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

HWND findBox(DWORD process, const wchar_t* caption, const wchar_t* text, std::wstring* boxText) {
  for (HWND window : topLevelWindows()) {
    if (!hasClass(window, kDialogClass) || !IsWindowVisible(window) || processOf(window) != process ||
        windowText(window) != caption)
      continue;
    const std::wstring shown = staticTexts(window);
    if (shown.find(text) == std::wstring::npos) continue;
    *boxText = shown;
    return window;
  }
  return nullptr;
}

DWORD waitArgument(int argc, wchar_t** argv, int index) {
  return argc > index ? static_cast<DWORD>(std::wcstoul(argv[index], nullptr, 10)) : kDefaultWaitMs;
}

// Polls `found` until it answers true or the time is up.
template <typename Test>
bool waitFor(DWORD timeoutMs, Test found) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (found()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(kPollMs);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc >= 2 ? argv[1] : L"";
  if (command == L"list") {
    EnumWindows(&listWindow, 0);
    return 0;
  }
  if (command == L"close" && argc >= 3) {
    HWND window = FindWindowW(kFormClass, argv[2]);
    if (window == nullptr) return 1;
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (command == L"altf4" && argc >= 3) {
    HWND window = FindWindowW(kFormClass, argv[2]);
    if (window == nullptr) return 1;
    return PostMessageW(window, WM_SYSKEYDOWN, VK_F4, 1 << 29) ? 0 : 1;
  }
  if (command == L"owned" && argc >= 3) {
    HWND form = FindWindowW(kFormClass, argv[2]);
    if (form == nullptr) return 1;
    for (HWND window : topLevelWindows()) {
      if (GetWindow(window, GW_OWNER) != form) continue;
      wchar_t className[64] = {};
      GetClassNameW(window, className, 64);
      RECT rect = {};
      GetWindowRect(window, &rect);
      std::printf("%ls|%d|%ld,%ld,%ld,%ld\n", className, IsWindowVisible(window) ? 1 : 0, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top);
    }
    return 0;
  }
  if (command == L"wait" && argc >= 3) {
    HWND window = nullptr;
    if (!waitFor(waitArgument(argc, argv, 3), [&] { return (window = findVisibleForm(argv[2])) != nullptr; })) return 1;
    printListLine("form", window);
    return 0;
  }
  if (command == L"kill" && argc >= 3) {
    HWND window = findVisibleForm(argv[2]);
    if (window == nullptr) return 1;
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processOf(window));
    if (process == nullptr) return 1;
    const bool ended = TerminateProcess(process, 99) && WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended ? 0 : 1;
  }
  if (command == L"usage" && argc >= 3) {
    HWND window = findVisibleForm(argv[2]);
    if (window == nullptr) return 1;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processOf(window));
    if (process == nullptr) return 1;
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    std::printf("usage|%lu|%lu|%lu|%lu|%lu\n", handles, GetGuiResources(process, GR_GDIOBJECTS),
                GetGuiResources(process, GR_USEROBJECTS), static_cast<unsigned long>(memory.WorkingSetSize >> 10),
                static_cast<unsigned long>(memory.PrivateUsage >> 10));
    CloseHandle(process);
    return 0;
  }
  if (command == L"gone" && argc >= 3) {
    return waitFor(waitArgument(argc, argv, 3), [&] { return findVisibleForm(argv[2]) == nullptr; }) ? 0 : 1;
  }
  if (command == L"resize" && argc >= 5) {
    HWND window = findVisibleForm(argv[2]);
    if (window == nullptr) return 1;
    const int width = static_cast<int>(std::wcstol(argv[3], nullptr, 10));
    const int height = static_cast<int>(std::wcstol(argv[4], nullptr, 10));
    return SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 1;
  }
  if (command == L"box" && argc >= 6) {
    const std::wstring button = argv[5];
    const int id = button == L"ok"       ? IDOK
                   : button == L"cancel" ? IDCANCEL
                   : button == L"yes"    ? IDYES
                   : button == L"no"     ? IDNO
                                         : 0;
    if (id == 0) return 2;
    std::wstring shown;
    HWND box = nullptr;
    const auto found = [&] {
      HWND form = findVisibleForm(argv[2]);
      return form != nullptr && (box = findBox(processOf(form), argv[3], argv[4], &shown)) != nullptr;
    };
    if (!waitFor(waitArgument(argc, argv, 6), found)) return 1;
    std::printf("box|%ls|%ls\n", argv[3], shown.c_str());
    std::fflush(stdout);
    return PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0) ? 0 : 1;
  }
  std::fputs(
      "usage: window_probe list | close TITLE | kill TITLE | usage TITLE | wait TITLE [MS] | gone TITLE [MS] |\n"
      "       resize TITLE WIDTH HEIGHT | box FORM CAPTION TEXT ok|cancel|yes|no [MS]\n",
      stderr);
  return 2;
}
