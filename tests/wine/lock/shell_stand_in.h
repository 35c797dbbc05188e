// The shell windows the lock library looks for, as far as the Wine desktop lacks them.
// Wine provides a taskbar (Shell_TrayWnd, hidden in the test desktop) with its Start
// button; the desktop's Progman window with its view and icon list is made here, the way
// Windows nests them. The taskbar is shown for the test and hidden again after it.
#pragma once
#include <windows.h>

namespace nlx::testing {

class ShellStandIn {
 public:
  ShellStandIn();
  ~ShellStandIn();
  bool ready() const {
    return taskbar_ != nullptr && startButton_ != nullptr && desktop_ != nullptr && icons_ != nullptr;
  }
  HWND taskbar() const { return taskbar_; }
  HWND startButton() const { return startButton_; }
  HWND desktop() const { return desktop_; }
  HWND icons() const { return icons_; }
  // The window's own visible style, whatever its parent shows.
  static bool styleVisible(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

 private:
  HWND taskbar_ = nullptr, startButton_ = nullptr, desktop_ = nullptr, view_ = nullptr, icons_ = nullptr;
  bool taskbarWasVisible_ = false, startWasVisible_ = false;
};

}  // namespace nlx::testing
