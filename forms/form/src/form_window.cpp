#include "nlx/forms/form_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "nlx/forms/window_styles.h"

namespace nlx::forms {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

constexpr UINT kRefreshFrame = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED;
constexpr int kStatusBarId = 100;

void switchStyleBit(HWND window, LONG bit, bool on) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  SetWindowLongW(window, GWL_STYLE, on ? (style | bit) : (style & ~bit));
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace

void FormWindow::forget() {
  handle_ = nullptr;
  statusBar_ = nullptr;
}

FormWindow::Bounds FormWindow::outerBounds() const {
  RECT rect = {};
  GetWindowRect(handle_, &rect);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void FormWindow::clientSize(int* width, int* height) const {
  RECT rect = {};
  GetClientRect(handle_, &rect);
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
}

void FormWindow::setHeight(int height) {
  const Bounds bounds = outerBounds();
  MoveWindow(handle_, bounds.left, bounds.top, bounds.width, height, TRUE);
}

void FormWindow::setWidth(int width) {
  const Bounds bounds = outerBounds();
  MoveWindow(handle_, bounds.left, bounds.top, width, bounds.height, TRUE);
}

void FormWindow::setX(int x) {
  const Bounds bounds = outerBounds();
  MoveWindow(handle_, x, bounds.top, bounds.width, bounds.height, TRUE);
}

void FormWindow::setY(int y) {
  const Bounds bounds = outerBounds();
  MoveWindow(handle_, bounds.left, y, bounds.width, bounds.height, TRUE);
}

std::u16string FormWindow::title() const {
  std::vector<wchar_t> buffer(2048, L'\0');
  GetWindowTextW(handle_, buffer.data(), 2048);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()));
}

void FormWindow::setTitle(const std::u16string& title) { SetWindowTextW(handle_, wide(title)); }

bool FormWindow::isVisible() const { return IsWindowVisible(handle_) != FALSE; }

std::u16string FormWindow::windowState() const {
  const LONG style = GetWindowLongW(handle_, GWL_STYLE);
  if (style & WS_MAXIMIZE) return u"max";
  if (style & WS_MINIMIZE) return u"min";
  return u"nor";
}

void FormWindow::setStyle(const std::u16string& styleName) {
  uint32_t style = static_cast<uint32_t>(GetWindowLongW(handle_, GWL_STYLE));
  uint32_t extended = static_cast<uint32_t>(GetWindowLongW(handle_, GWL_EXSTYLE));
  if (applyLiveStyle(styleName, &style, &extended)) {
    SetWindowLongW(handle_, GWL_EXSTYLE, static_cast<LONG>(extended));
    SetWindowLongW(handle_, GWL_STYLE, static_cast<LONG>(style));
  }
  SetWindowPos(handle_, HWND_NOTOPMOST, 0, 0, 0, 0, kRefreshFrame);
}

void FormWindow::hideTitleBar(const std::u16string& value) {
  const LONG style = GetWindowLongW(handle_, GWL_STYLE);
  if (value == u"false") {
    SetWindowLongW(handle_, GWL_STYLE, style | WS_CAPTION);
    // Moving the window makes Windows recompute its frame.
    const Bounds bounds = outerBounds();
    MoveWindow(handle_, bounds.left - 1, bounds.top, bounds.width, bounds.height, TRUE);
    MoveWindow(handle_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
    return;
  }
  if (style & WS_CAPTION) {
    SetWindowLongW(handle_, GWL_STYLE, style & ~WS_CAPTION);
    InvalidateRect(handle_, nullptr, TRUE);
    UpdateWindow(handle_);
  }
}

void FormWindow::showMaxButton(bool shown) { switchStyleBit(handle_, WS_MAXIMIZEBOX, shown); }
void FormWindow::showMinButton(bool shown) { switchStyleBit(handle_, WS_MINIMIZEBOX, shown); }
void FormWindow::showSysButton(bool shown) { switchStyleBit(handle_, WS_SYSMENU, shown); }

void FormWindow::showStatusBar(HINSTANCE instance) {
  if (statusBar_ == nullptr) {
    statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 1, 1, 100, 1, handle_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)), instance, nullptr);
  }
  ShowWindow(statusBar_, SW_SHOW);
}

void FormWindow::setStatusText(const std::u16string& text) {
  if (statusBar_ != nullptr) SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(wide(text)));
}

void FormWindow::acceptFileDrops(bool accept) { DragAcceptFiles(handle_, accept ? TRUE : FALSE); }

void FormWindow::setFocus() { SetFocus(handle_); }

void FormWindow::shake(int times) {
  const Bounds bounds = outerBounds();
  for (int i = 0; i < times; ++i) {
    MoveWindow(handle_, bounds.left + 2, bounds.top + 2, bounds.width, bounds.height, TRUE);
    Sleep(10);
    MoveWindow(handle_, bounds.left - 2, bounds.top - 2, bounds.width, bounds.height, TRUE);
    Sleep(10);
  }
  MoveWindow(handle_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
}

}  // namespace nlx::forms
