#include "nlx/platform/nested_loops.h"

#include <windows.h>

namespace nlx::platform {
namespace {

// A message box or dialog box of the thread: its own loop ends with EndDialog.
BOOL CALLBACK endDialog(HWND window, LPARAM) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, L"#32770") == 0) EndDialog(window, IDCANCEL);
  return TRUE;
}

}  // namespace

void endThreadMessageLoops(int exitCode) {
  // A menu loop eats a posted quit instead of ending, so it is ended first.
  EndMenu();
  ReleaseCapture();  // a drag or a window's move or size loop ends with the mouse capture
  EnumThreadWindows(GetCurrentThreadId(), endDialog, 0);
  PostQuitMessage(exitCode);
}

}  // namespace nlx::platform
