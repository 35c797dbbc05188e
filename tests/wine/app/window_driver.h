// Drives this process's modal windows from a helper thread, the way a user would: find a
// dialog or message box by its caption, read its controls, type, press buttons.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace nlx::testing {

// Waits (up to timeoutMs) for a visible top-level dialog-class window of process `process`
// (0: this one) with this caption whose control `requiredControl` exists (0: any); null on
// timeout.
HWND waitForDialog(const std::wstring& caption, int requiredControl, int timeoutMs = 5000, DWORD process = 0);

std::wstring windowText(HWND window);
// Class name of a window, lower case.
std::wstring windowClass(HWND window);

struct ChildControl {
  HWND window;
  int id;
  std::wstring className;  // lower case
  std::wstring text;
  LONG style;
};
std::vector<ChildControl> childControls(HWND parent);

// Presses a button as a click does (BM_CLICK is handled on the window's own thread).
void pressButton(HWND dialog, int id);

// Asks every dialog-class window of this process to close: the way out when a test could
// not find the window it expected, so that the modal loop waiting on it ends.
void closeAllDialogs();

// Waits until `window` is gone; false on timeout.
bool waitUntilClosed(HWND window, int timeoutMs = 5000);

}  // namespace nlx::testing
