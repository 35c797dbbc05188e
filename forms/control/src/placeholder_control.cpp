#include "nlx/forms/placeholder_control.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace nlx::forms {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

constexpr COLORREF kPanelColour = RGB(0x30, 0x38, 0x48);

void registerPlaceholderClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;  // replaced per window below
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kPlaceholderControlClass;
  registered = RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

PlaceholderControl::PlaceholderControl() = default;

PlaceholderControl::~PlaceholderControl() {
  // The form destroys the window; one left behind must not call back into this object.
  if (window_ != nullptr && IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

bool PlaceholderControl::transparencyAvailable() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return bits >= 16 && user32 != nullptr && GetProcAddress(user32, "UpdateLayeredWindow") != nullptr;
}

HWND PlaceholderControl::createWindow(DWORD extendedStyle, DWORD style, int x, int y, int width, int height,
                                      HWND parent) {
  registerPlaceholderClass();
  // The kit's style bit means nothing to a plain window class.
  window_ = CreateWindowExW(extendedStyle, kPlaceholderControlClass, L"", style & ~kControlStyleBit, x, y, width,
                            height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) return nullptr;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PlaceholderControl::windowProc));
  layered_ = (extendedStyle & WS_EX_LAYERED) != 0;
  if (layered_) drawLayered();
  return window_;
}

LRESULT CALLBACK PlaceholderControl::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<PlaceholderControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) {
    switch (message) {
      case WM_PAINT:
        if (self->layered_) {
          // A layered pop-up shows only what UpdateLayeredWindow gives it; a window
          // manager that asks for paint has lost that picture.
          ValidateRect(window, nullptr);
          self->drawLayered();
          return 0;
        }
        self->paint();
        return 0;
      case WM_SIZE: InvalidateRect(window, nullptr, FALSE); break;
      case WM_WINDOWPOSCHANGED:
        if (self->layered_ && !self->drawing_) self->drawLayered();
        break;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP: self->record_.mouseMessages.push_back(message); break;
      case WM_NCDESTROY:
        self->window_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void PlaceholderControl::paint() {
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window_, &paint);
  RECT client;
  GetClientRect(window_, &client);
  // The control's background colour is 0x00RRGGBB.
  const uint32_t movieColour = static_cast<uint32_t>(record_.backgroundColor);
  const COLORREF colour = record_.backgroundColor >= 0
                              ? RGB((movieColour >> 16) & 0xFF, (movieColour >> 8) & 0xFF, movieColour & 0xFF)
                              : kPanelColour;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(context, &client, brush);
  DeleteObject(brush);
  const std::wstring label = L"movie: " + std::to_wstring(record_.movieBytes.size()) + L" bytes" +
                             (record_.movieUrl.empty() ? L"" : L"\n" + std::wstring(wide(record_.movieUrl)));
  SetBkMode(context, TRANSPARENT);
  const int luminance = GetRValue(colour) * 3 + GetGValue(colour) * 6 + GetBValue(colour);
  SetTextColor(context, luminance > 1280 ? RGB(0x20, 0x20, 0x20) : RGB(0xF0, 0xF0, 0xF0));
  DrawTextW(context, label.c_str(), -1, &client, DT_CENTER | DT_WORDBREAK);
  EndPaint(window_, &paint);
}

// A disc with soft per-pixel alpha, so a transparent form shows the desktop around it.
void PlaceholderControl::drawLayered() {
  if (window_ == nullptr || drawing_) return;
  drawing_ = true;
  RECT bounds;
  GetWindowRect(window_, &bounds);
  const int width = std::max(1L, bounds.right - bounds.left), height = std::max(1L, bounds.bottom - bounds.top);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr && bits != nullptr) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    auto* pixels = static_cast<uint32_t*>(bits);
    const double cx = width / 2.0, cy = height / 2.0, radius = std::min(cx, cy);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double dx = (x + 0.5 - cx) / radius, dy = (y + 0.5 - cy) / radius;
        const double inside = 1.0 - (dx * dx + dy * dy);
        const uint32_t alpha = inside <= 0 ? 0 : static_cast<uint32_t>(std::min(1.0, inside * 4) * 220);
        // Premultiplied orange.
        pixels[y * width + x] =
            (alpha << 24) | ((0xF0 * alpha / 255) << 16) | ((0x90 * alpha / 255) << 8) | (0x20 * alpha / 255);
      }
    }
    POINT origin = {bounds.left, bounds.top}, source = {0, 0};
    SIZE size = {width, height};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(record_.alpha & 0xFF), AC_SRC_ALPHA};
    UpdateLayeredWindow(window_, screen, &origin, &size, memory, &source, 0, &blend, ULW_ALPHA);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  drawing_ = false;
}

ResultCode PlaceholderControl::setWindowMode(const std::u16string& mode) {
  record_.windowMode = mode;
  return answer();
}

ResultCode PlaceholderControl::setTransparentAlpha(int alpha) {
  record_.alpha = alpha & 0xFF;
  if (layered_) drawLayered();
  return answer();
}

ResultCode PlaceholderControl::setContextMenu(int enabled) {
  record_.contextMenu = enabled;
  return answer();
}

ResultCode PlaceholderControl::loadMovieFromMemory(const uint8_t* bytes, size_t size) {
  if (refusing_) return -1;
  record_.movieBytes.assign(bytes, bytes + size);
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
  return 0;
}

ResultCode PlaceholderControl::setMovie(const std::u16string& url) {
  if (refusing_) return -1;
  record_.movieUrl = url;
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
  return 0;
}

ResultCode PlaceholderControl::loadMovie(int level, const std::u16string& url) {
  record_.levelLoads.emplace_back(level, url);
  return answer();
}

ResultCode PlaceholderControl::gotoFrame(int frame) {
  record_.frame = frame;
  return answer();
}

ResultCode PlaceholderControl::gotoLabel(const std::u16string& target, const std::u16string& label) {
  record_.labelTarget = target;
  record_.label = label;
  return answer();
}

ResultCode PlaceholderControl::setVariable(const std::u16string& name, const std::u16string& value) {
  if (refusing_) return -1;
  record_.variables[name] = value;
  record_.variableWrites.emplace_back(name, value);
  return 0;
}

ResultCode PlaceholderControl::copyOut(const std::u16string& text, char16_t* buffer, long length) {
  if (buffer == nullptr) return static_cast<ResultCode>(text.size());
  if (length <= 0) return -1;
  const size_t count = std::min(text.size(), static_cast<size_t>(length - 1));
  std::memcpy(buffer, text.data(), count * sizeof(char16_t));
  buffer[count] = u'\0';
  return 0;
}

long PlaceholderControl::registerResourceHandler(void*) { return ++record_.resourceHandlers; }

ResultCode PlaceholderControl::getVariable(const std::u16string& name, char16_t* buffer, long length) {
  auto found = record_.variables.find(name);
  if (refusing_ || found == record_.variables.end()) return -1;
  // As the control: the length answer counts the characters without the terminator.
  return copyOut(found->second, buffer, length);
}

ResultCode PlaceholderControl::callFunction(const std::u16string& request, char16_t* buffer, long length) {
  record_.functionCalls.push_back(request);
  if (refusing_) return -1;
  return copyOut(functionAnswer_, buffer, length);
}

ResultCode PlaceholderControl::setReturnValue(const std::u16string& text) {
  record_.lastReturnValue = text;
  record_.returnValues.push_back(text);
  return answer();
}

ResultCode PlaceholderControl::setScaleMode(int32_t mode) {
  record_.scaleMode = mode;
  return answer();
}

ResultCode PlaceholderControl::setAlignMode(int32_t mode) {
  record_.alignMode = mode;
  return answer();
}

ResultCode PlaceholderControl::setScale(const std::u16string& scale) {
  record_.scale = scale;
  return answer();
}

ResultCode PlaceholderControl::setBackgroundColor(int32_t colour) {
  record_.backgroundColor = colour;
  return answer();
}

ResultCode PlaceholderControl::setBgColor(const std::u16string& colour) {
  record_.bgColor = colour;
  return answer();
}

ResultCode PlaceholderControl::setBase(const std::u16string& path) {
  if (refusing_) return -1;
  record_.base = path;
  return 0;
}

ResultCode PlaceholderControl::setFlashVars(const std::u16string& text) {
  record_.flashVars = text;
  return answer();
}

std::u16string PlaceholderControl::sendExternalCall(const std::u16string& request) {
  if (window_ == nullptr) return {};
  HWND target = GetParent(window_);  // the parent of a child, the owner of a pop-up
  if (target == nullptr) target = GetWindow(window_, GW_OWNER);
  ExternalCallNotification notification = {};
  notification.header.hwndFrom = window_;
  notification.header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
  notification.header.code = kExternalCallNotification;
  notification.request = wide(request);
  record_.lastReturnValue.clear();
  SendMessageW(target, WM_NOTIFY, notification.header.idFrom, reinterpret_cast<LPARAM>(&notification));
  return record_.lastReturnValue;
}

}  // namespace nlx::forms
