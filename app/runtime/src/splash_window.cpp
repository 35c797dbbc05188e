#include "nlx/runtime/splash_window.h"

#include <mmsystem.h>

namespace nlx::runtime {
namespace {

constexpr UINT_PTR kSplashTimer = 13107;
constexpr UINT kSplashTimerPeriodMs = 20;
constexpr UINT kDeliverNoticeMessage = WM_APP + 0x5B1;

bool registerSplashClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kSplashWindowClass;
  if (RegisterClassExW(&windowClass) != 0) return true;
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;  // a second projector run in one process
}

}  // namespace

bool SplashWindow::display(const uint8_t* imageBytes, size_t size, int32_t durationMs, HWND parentWindow,
                           HINSTANCE instance, int x, int y, int width, int height, sdk::FormBase* form) {
  release();
  if (!registerSplashClass(instance, &SplashWindow::windowProc)) return false;
  if (!bitmap_.loadFromFileImage(imageBytes, size)) return false;
  window_ =
      CreateWindowExW(0, kSplashWindowClass, L"", WS_POPUP, x, y, width, height, parentWindow, nullptr, instance, this);
  if (window_ == nullptr) {
    bitmap_.clear();
    return false;
  }
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  form_ = form;
  durationMs_ = durationMs;
  elapsedMs_ = 0;
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  SetTimer(window_, kSplashTimer, kSplashTimerPeriodMs, nullptr);
  lastTick_ = timeGetTime();
  return true;
}

// Waits on the message queue instead of spinning: the splash's own timer wakes it.
bool SplashWindow::waitUntilClosed() {
  MSG message;
  while (!closed_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      finish();
      noticePending_ = false;  // the application ends before any movie could hear it
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

void SplashWindow::deliverNotice() {
  if (noticePending_ && window_ != nullptr) PostMessageW(window_, kDeliverNoticeMessage, 0, 0);
}

void SplashWindow::release() {
  if (window_ != nullptr) {
    KillTimer(window_, kSplashTimer);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  window_ = nullptr;
  bitmap_.clear();
  form_ = nullptr;
  closed_ = false;
  noticePending_ = false;
}

LRESULT CALLBACK SplashWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  auto* splash = reinterpret_cast<SplashWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (splash == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: splash->paint(); return 0;
    case WM_TIMER:
      if (wParam == kSplashTimer) splash->tick();
      return 0;
    case kDeliverNoticeMessage: splash->raiseNotice(); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

void SplashWindow::paint() {
  PAINTSTRUCT paintStruct;
  HDC target = BeginPaint(window_, &paintStruct);
  RECT client = {};
  GetClientRect(window_, &client);
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ previous = SelectObject(source, bitmap_.handle());
  SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, 0, 0, client.right - client.left, client.bottom - client.top, source, 0, 0, bitmap_.width(),
             bitmap_.height(), SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
  EndPaint(window_, &paintStruct);
}

void SplashWindow::tick() {
  const DWORD now = timeGetTime();
  elapsedMs_ += static_cast<DWORD>(now - lastTick_);
  lastTick_ = now;
  if (elapsedMs_ <= durationMs_) return;
  finish();
}

// Hidden, its timer gone; the window stays (hidden) to carry the notice to the movie.
void SplashWindow::finish() {
  if (closed_) return;
  ShowWindow(window_, SW_HIDE);
  KillTimer(window_, kSplashTimer);
  closed_ = true;
  noticePending_ = form_ != nullptr;
}

void SplashWindow::raiseNotice() {
  if (!noticePending_ || form_ == nullptr) return;
  noticePending_ = false;
  form_->raiseScriptEvent(u"onSplashClosed", u"", u":@:{}@:@{}");
  form_->raiseScriptEvent(u"nlx.__dispatchEvent", u"SplashClosed{}Application{}{}status<{f}>true", u"{}");
}

}  // namespace nlx::runtime
