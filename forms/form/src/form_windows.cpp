// The two creation paths of a form's windows, the alpha and the shape.
#include <vector>

#include "nlx/bridge/leading_integer.h"
#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/shape_region.h"
#include "nlx/forms/window_styles.h"
#include "nlx/platform/dib_bitmap.h"
#include "nlx/record/file_stream.h"
#include "nlx/record/form_definition.h"

namespace nlx::forms {
namespace {

using namespace form_flag;

constexpr wchar_t kFormWindowClass[] = L"NLXFERN3WINDOW";
constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

bool readWholeFile(const std::u16string& path, std::vector<uint8_t>* bytes) {
  record::FileStream stream;
  if (!stream.open(path, "rb")) return false;
  uint8_t chunk[65536];
  size_t count;
  while ((count = stream.readBytes(chunk, sizeof chunk)) > 0) bytes->insert(bytes->end(), chunk, chunk + count);
  return true;
}

}  // namespace

bool Form::createFormWindows(const record::FormDefinition& definition, HINSTANCE instance, int x, int y, int width,
                             int height, HWND parent, bool embedded, bool fullScreen) {
  WindowStyles styles = standardWindowStyles(flags_, definition.popupFrame);
  int outerWidth = width, outerHeight = height;
  if (embedded) {
    styles = {kEmbeddedStyle, 0};
  } else if (fullScreen) {
    styles = {kFullScreenStyle, 0};
    outerWidth = GetSystemMetrics(SM_CXSCREEN);
    outerHeight = GetSystemMetrics(SM_CYSCREEN);
  } else {
    RECT rect = {x, y, x + width, y + height};
    AdjustWindowRectEx(&rect, styles.style, FALSE, styles.extendedStyle);
    outerWidth = rect.right - rect.left;
    outerHeight = rect.bottom - rect.top;
  }

  window_.setHandle(CreateWindowExW(styles.extendedStyle, kFormWindowClass, L"", styles.style | WS_CLIPCHILDREN, x, y,
                                    outerWidth, outerHeight, parent, nullptr, instance, this));
  if (flags_ & kStartMaximised) {
    ShowWindow(window_.handle(), SW_SHOWMAXIMIZED);
  } else if (flags_ & kStartMinimised) {
    ShowWindow(window_.handle(), SW_SHOWMINIMIZED);
  }
  if (window_.handle() == nullptr) return false;

  if (flags_ & kAlphaMode) {
    if (fadeIn_) {
      applyAlpha(0);
      fadeLevel_ = 0;
    } else {
      applyAlpha(alphaTarget_);
    }
  }
  if (flags_ & kShapeMode) {
    std::vector<uint8_t> image;
    if (!definition.copyShapeBitmap(image) || !loadShapeBitmap(image.data(), image.size())) return false;
    if (HRGN region = bitmapToRegion(shape_->handle(), 0, 0)) SetWindowRgn(window_.handle(), region, TRUE);
  }
  UpdateWindow(window_.handle());
  if (flags_ & kTopMost) SetWindowPos(window_.handle(), HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);

  RECT client = {};
  GetClientRect(window_.handle(), &client);
  movie_.createWindow(0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | kControlStyleBit, client.left, client.top,
                      client.right - client.left, client.bottom - client.top, window_.handle());
  movie_.control().setWindowMode(u"opaque");
  if (movie_.window() == nullptr) return false;
  if (definition.fixedMovieSize) centreFixedSizeControl();
  return true;
}

void Form::centreFixedSizeControl() {
  int clientWidth = 0, clientHeight = 0;
  clientSize(&clientWidth, &clientHeight);
  MoveWindow(movie_.window(), clientWidth / 2 - movieWidth_ / 2, clientHeight / 2 - movieHeight_ / 2, movieWidth_,
             movieHeight_, TRUE);
}

bool Form::createTransparentWindows(const record::FormDefinition& definition, HINSTANCE instance, int x, int y,
                                    int width, int height, HWND parent) {
  if (!movie_.control().transparencyAvailable()) return false;
  window_.setHandle(CreateWindowExW(WS_EX_LAYERED, kFormWindowClass, L"", kTransparentFormStyle, x, y, width, height,
                                    parent, nullptr, instance, this));
  if (window_.handle() == nullptr) return false;
  // The form window itself stays invisible: it carries the taskbar button, the focus
  // and the messages, while the control pop-up shows the movie.
  SetWindowLongW(window_.handle(), GWL_EXSTYLE, GetWindowLongW(window_.handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  SetLayeredWindowAttributes(window_.handle(), 0, 0, LWA_ALPHA);

  movie_.createWindow(WS_EX_LAYERED, WS_POPUP | kControlStyleBit, x, y, width, height, window_.handle());
  if (movie_.window() == nullptr) return false;
  if (isMainForm()) host_.runSplash();
  UpdateWindow(movie_.window());
  if (!(flags_ & kVisible)) {
    ShowWindow(movie_.window(), SW_HIDE);
  } else if (flags_ & kStartMinimised) {
    ShowWindow(movie_.window(), SW_MINIMIZE);
  } else if (flags_ & kStartMaximised) {
    ShowWindow(movie_.window(), SW_SHOWMAXIMIZED);
  } else {
    ShowWindow(movie_.window(), SW_SHOW);
  }
  if (flags_ & kTopMost) SetWindowPos(movie_.window(), HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
  alphaTarget_ = alphaTarget_ < 0 ? 0 : (alphaTarget_ > 255 ? 255 : alphaTarget_.load());
  applyAlpha(alphaTarget_);
  SetFocus(window_.handle());
  return true;
}

bool Form::applyAlpha(int alpha) {
  bool applied = false;
  onWindowThread([&] {
    if (transparent) {
      applied = movie_.control().setTransparentAlpha(alpha & 0xFF) >= 0;
      return;
    }
    const LONG extended = GetWindowLongW(window_.handle(), GWL_EXSTYLE);
    if (!(extended & WS_EX_LAYERED)) SetWindowLongW(window_.handle(), GWL_EXSTYLE, extended | WS_EX_LAYERED);
    applied = SetLayeredWindowAttributes(window_.handle(), 0, static_cast<BYTE>(alpha & 0xFF), LWA_ALPHA) != FALSE;
  });
  return applied;
}

bool Form::loadShapeBitmap(const uint8_t* bytes, size_t size) { return shape_->loadFromFileImage(bytes, size); }

void Form::applyShapeFile(const std::u16string& path, int dx, int dy) {
  std::vector<uint8_t> image;
  if (!readWholeFile(path, &image)) return;
  if (!loadShapeBitmap(image.data(), image.size())) return;  // the old bitmap is gone already
  if (HRGN region = bitmapToRegion(shape_->handle(), dx, dy)) SetWindowRgn(window_.handle(), region, TRUE);
  flags_ |= kShapeMode;
}

void Form::setShape(const std::u16string& bitmapPath) { applyShapeFile(bitmapPath, 0, 0); }

void Form::setShapeAt(const std::u16string& x, const std::u16string& y, const std::u16string& bitmapPath) {
  applyShapeFile(bitmapPath, bridge::leadingInteger(x), bridge::leadingInteger(y));
}

void Form::clearShape() {
  flags_ &= ~kShapeMode;
  SetWindowRgn(window_.handle(), nullptr, TRUE);
}

}  // namespace nlx::forms
