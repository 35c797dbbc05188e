// How a screen-saver project runs when Windows starts it: full screen inside a black
// host window of the screen's size (/s), inside the preview window Windows names (/p), or
// as its settings dialog (/c). The host window is what the forms report input to; input
// that reaches it ends the screen saver.
#pragma once
#include <windows.h>
#include <functional>

#include "nlx/screensaver/screensaver_command_line.h"

namespace nlx::runtime {

class ScreensaverHost {
 public:
  ScreensaverHost() = default;
  ~ScreensaverHost() { release(); }
  ScreensaverHost(const ScreensaverHost&) = delete;
  ScreensaverHost& operator=(const ScreensaverHost&) = delete;

  // Called when input reaches the full-screen host.
  void onInput(std::function<void()> handler) { onInput_ = std::move(handler); }

  // Makes ready the window `command` plays in; false when it cannot be honoured (/p
  // without a window that exists, an argument no screen saver takes, no host window).
  // Nothing to make for a run without a screen-saver argument or for /c.
  bool prepare(const screensaver::ScreensaverCommand& command, HINSTANCE instance);
  // The window the main form is made inside, or null for an ordinary run.
  HWND hostWindow() const { return hostWindow_; }
  // The settings dialog of /c, modal, over the window it names when that is one; returns
  // once it is closed.
  void runConfigureDialog(HINSTANCE instance, const screensaver::ScreensaverCommand& command);
  // Full screen: the host comes forward and the movie gets the keyboard.
  void focusMovie(HWND controlWindow);
  // The preview window Windows gave has gone: the preview has nothing left to play in.
  bool previewHostGone() const;
  // The full-screen host window is destroyed; a preview window is not ours to destroy.
  void release();

 private:
  static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool createFullScreenWindow(HINSTANCE instance);

  screensaver::ScreensaverCommand command_;
  HWND hostWindow_ = nullptr;
  bool ownsHost_ = false;
  UINT_PTR previewTimer_ = 0;
  std::function<void()> onInput_;
};

}  // namespace nlx::runtime
