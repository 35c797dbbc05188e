// The shell's windows behind each item the lock library hides: the taskbar, its Start
// button, the desktop and the desktop's icons. Found anew for every call: the shell may
// have restarted and made new ones since.
#pragma once
#include <windows.h>
#include <vector>

#include "nlx/lock/lock_exports.h"

namespace nlx::lock {

std::vector<HWND> shellItemWindows(ShellItem item);
// True when some window of the item has its visible style.
bool shellItemShowing(ShellItem item);
// Hides or shows every window of the item. `async` posts the change instead of waiting
// for the shell to take it, for paths that must not block (a crash, the process's end).
void showShellItem(ShellItem item, bool show, bool async = false);

}  // namespace nlx::lock
