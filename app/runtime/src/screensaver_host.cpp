#include "nlx/runtime/screensaver_host.h"

#include "resource_ids.h"

namespace nlx::runtime {
namespace {

constexpr wchar_t kHostWindowClass[] = L"NLXSCREENSAVERHOST";
// How often a preview looks whether its window is still there.
constexpr UINT kPreviewCheckMs = 250;

INT_PTR CALLBACK configureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  if (message == WM_CLOSE) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

LRESULT CALLBACK ScreensaverHost::hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ScreensaverHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    // The forms report input as a bare WM_MOUSEMOVE. The system's own moves over the host
    // carry a position and a new window always gets one under a still pointer, so only
    // the report counts.
    case WM_MOUSEMOVE:
      if (wParam == 0 && lParam == 0 && self != nullptr && self->onInput_) self->onInput_();
      return 0;
    case WM_SETCURSOR: SetCursor(nullptr); return TRUE;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return 1;
    }
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool ScreensaverHost::createFullScreenWindow(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &ScreensaverHost::hostProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kHostWindowClass;
  RegisterClassExW(&windowClass);  // again in the same process: fails harmlessly
  hostWindow_ =
      CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kHostWindowClass, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, this);
  ownsHost_ = hostWindow_ != nullptr;
  return ownsHost_;
}

bool ScreensaverHost::prepare(const screensaver::ScreensaverCommand& command, HINSTANCE instance) {
  command_ = command;
  switch (command.request) {
    case screensaver::ScreensaverRequest::None:
    case screensaver::ScreensaverRequest::Configure: return true;
    case screensaver::ScreensaverRequest::Invalid: return false;
    case screensaver::ScreensaverRequest::FullScreen: return createFullScreenWindow(instance);
    case screensaver::ScreensaverRequest::Preview: {
      HWND preview = reinterpret_cast<HWND>(command.window);
      if (!IsWindow(preview)) return false;
      hostWindow_ = preview;
      // A thread timer: the message loop wakes up to see the preview window go.
      previewTimer_ = SetTimer(nullptr, 0, kPreviewCheckMs, nullptr);
      return true;
    }
  }
  return false;
}

void ScreensaverHost::runConfigureDialog(HINSTANCE instance, const screensaver::ScreensaverCommand& command) {
  HWND parent = reinterpret_cast<HWND>(command.window);
  if (!IsWindow(parent)) parent = nullptr;
  DialogBoxParamW(instance, MAKEINTRESOURCEW(NLX_DIALOG_SCREENSAVER_CONFIGURE), parent, &configureProc, 0);
}

void ScreensaverHost::focusMovie(HWND controlWindow) {
  if (!ownsHost_) return;
  SetForegroundWindow(hostWindow_);
  if (controlWindow != nullptr) SetFocus(controlWindow);
}

bool ScreensaverHost::previewHostGone() const {
  return command_.request == screensaver::ScreensaverRequest::Preview && !IsWindow(hostWindow_);
}

void ScreensaverHost::release() {
  if (previewTimer_ != 0) KillTimer(nullptr, previewTimer_);
  previewTimer_ = 0;
  if (ownsHost_ && hostWindow_ != nullptr) DestroyWindow(hostWindow_);
  ownsHost_ = false;
  hostWindow_ = nullptr;
}

}  // namespace nlx::runtime
