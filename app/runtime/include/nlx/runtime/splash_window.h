// The splash: a borderless top-most window showing the record's splash bitmap, centred on
// the screen, for the record's duration while the transparent main form is made. When it
// closes, the main form's movie is told with onSplashClosed() and a SplashClosed event.
// A movie is loaded only after the splash, and nothing queues calls into a movie, so the
// notice waits until the movie can hear it: the runtime hands it on at the movie's first
// command (deliverNotice).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "nlx/platform/dib_bitmap.h"
#include "nlx/sdk/form_base.h"

namespace nlx::runtime {

inline constexpr wchar_t kSplashWindowClass[] = L"NLXFERN3SPLASHWINDOW";

class SplashWindow {
 public:
  SplashWindow() = default;
  virtual ~SplashWindow() { release(); }
  SplashWindow(const SplashWindow&) = delete;
  SplashWindow& operator=(const SplashWindow&) = delete;

  // Shows `imageBytes` (a bitmap file image) stretched over width x height at x, y, owned
  // by `parentWindow`, for `durationMs`; `form` (borrowed) is told when it closed. False,
  // and nothing shown, for a bitmap that cannot be read or a window that cannot be made.
  bool display(const uint8_t* imageBytes, size_t size, int32_t durationMs, HWND parentWindow, HINSTANCE instance, int x,
               int y, int width, int height, sdk::FormBase* form);
  // Runs the thread's messages until the splash has closed. False when the application
  // was asked to quit meanwhile (the splash is then closed at once and WM_QUIT reposted).
  bool waitUntilClosed();
  bool closed() const { return closed_; }
  bool shown() const { return window_ != nullptr && IsWindowVisible(window_); }
  // True from the splash's end until its notice reached the movie.
  bool noticePending() const { return noticePending_; }
  // Tells the form's movie the splash closed, once the current message is done.
  void deliverNotice();
  // Destroys the window and the bitmap; a notice not yet delivered is dropped.
  void release();
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void paint();
  void tick();
  void finish();
  void raiseNotice();

  platform::DibBitmap bitmap_;
  HWND window_ = nullptr;
  int64_t durationMs_ = 0;
  int64_t elapsedMs_ = 0;
  DWORD lastTick_ = 0;
  sdk::FormBase* form_ = nullptr;
  bool closed_ = false;
  bool noticePending_ = false;
};

}  // namespace nlx::runtime
