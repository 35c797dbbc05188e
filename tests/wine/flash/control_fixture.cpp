#include "control_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "lexer.h"
#include "movie_builder.h"
#include "nlx/flash/kit_form_control.h"
#include "nlx/swf/byte_writer.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_writer.h"
#include "parser.h"

namespace nlx::flash::test {

std::vector<uint8_t> compileMovie(const std::string& source) {
  try {
    auto program = asc::parseProgram(asc::tokenizeText(source, "test.as"));
    return asc::buildMovie(program, asc::MovieOverrides{});
  } catch (const std::exception& e) {
    ADD_FAILURE() << "movie does not compile: " << e.what();
    return {};
  }
}

swf::Tag rectangleShape(uint16_t id, int x, int y, int width, int height, const swf::FillStyle& fill) {
  swf::DefineShape s;
  s.version = 3;
  s.id = id;
  s.bounds = swf::Rect{x * 20, (x + width) * 20, y * 20, (y + height) * 20};
  s.shape.fillStyles.push_back(fill);
  swf::ShapeRecord start;
  start.fillStyle1 = 1;
  start.moveX = x * 20, start.moveY = y * 20;
  s.shape.records.push_back(start);
  for (auto [dx, dy] : {std::pair{width * 20, 0}, {0, height * 20}, {-width * 20, 0}, {0, -height * 20}}) {
    swf::ShapeRecord e;
    e.kind = swf::ShapeRecord::Kind::StraightEdge;
    e.dx = dx, e.dy = dy;
    s.shape.records.push_back(e);
  }
  return swf::makeDefineShape(s);
}

swf::Tag rectangleShape(uint16_t id, int x, int y, int width, int height, swf::Rgba colour) {
  swf::FillStyle fill;
  fill.color = colour;
  return rectangleShape(id, x, y, width, height, fill);
}

swf::Tag placeObject(uint16_t depth, uint16_t id, int x, std::optional<uint16_t> clipDepth) {
  swf::PlaceObject p;
  p.version = 2;
  p.depth = depth;
  p.characterId = id;
  p.matrix = swf::Matrix{};
  p.matrix->translateX = x * 20;
  p.clipDepth = clipDepth;
  return swf::makePlaceObject(p, 8);
}

std::vector<uint8_t> movieFromTags(std::vector<swf::Tag> tags, int width, int height, uint8_t version) {
  tags.push_back(swf::makeShowFrame());
  swf::Header header;
  header.version = version;
  header.frameRect = swf::Rect{0, width * 20, 0, height * 20};
  header.frameRate88 = 12 * 256;
  header.frameCount = 1;
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(swf::writeMovie(header, tags, file, error)) << error;
  return file;
}

std::vector<uint8_t> withColorTransform(const std::vector<uint8_t>& bytes, uint16_t depth,
                                        const swf::ColorTransform& transform) {
  swf::Movie movie;
  std::string error;
  if (!swf::readMovie(bytes, movie, error)) {
    ADD_FAILURE() << "movie does not read back: " << error;
    return bytes;
  }
  for (swf::Tag& tag : movie.tags) {
    if (tag.kind() != swf::TagCode::PlaceObject2 && tag.kind() != swf::TagCode::PlaceObject3) continue;
    swf::PlaceObject place;
    if (!swf::readPlaceObject(tag, movie.header.version, place, error) || place.depth != depth) continue;
    place.colorTransform = transform;
    tag = swf::makePlaceObject(place, movie.header.version);
  }
  std::vector<uint8_t> out;
  EXPECT_TRUE(swf::writeMovie(movie.header, movie.tags, out, error)) << error;
  return out;
}

COLORREF screenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

::testing::AssertionResult closeTo(COLORREF got, COLORREF want, int tolerance) {
  auto close = [tolerance](int a, int b) { return a - b < tolerance && b - a < tolerance; };
  if (close(GetRValue(got), GetRValue(want)) && close(GetGValue(got), GetGValue(want)) &&
      close(GetBValue(got), GetBValue(want)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
}

ScreenGrab::ScreenGrab(int x, int y, int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {
  HDC screen = GetDC(nullptr);
  HDC copy = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, x, y, SRCCOPY);
  GdiFlush();
  std::copy(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + pixels_.size(), pixels_.begin());
  SelectObject(copy, old);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
}

COLORREF ScreenGrab::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int ScreenGrab::count(int x, int y, int w, int h, const std::function<bool(COLORREF)>& match) const {
  int n = 0;
  for (int row = std::max(0, y); row < std::min(height_, y + h); ++row)
    for (int col = std::max(0, x); col < std::min(width_, x + w); ++col)
      if (match(at(col, row))) ++n;
  return n;
}

std::function<bool(COLORREF)> inkOf(COLORREF want, int tolerance) {
  return [want, tolerance](COLORREF c) { return static_cast<bool>(closeTo(c, want, tolerance)); };
}

void pump(int ms) {
  DWORD until = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(1);
  } while (static_cast<int>(until - GetTickCount()) > 0);
}

LRESULT CALLBACK HostWindow::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NOTIFY && self) {
    auto* n = reinterpret_cast<ExternalCallNotification*>(lParam);
    if (n->header.code == kNotifyExternalCall && n->header.hwndFrom == self->controlWindow()) {
      std::u16string request = reinterpret_cast<const char16_t*>(n->request);
      self->requests.push_back(request);
      if (!self->replaceOnCall.empty()) {
        const std::vector<uint8_t> movie = std::move(self->replaceOnCall);
        self->replaceOnCall.clear();
        self->load(movie.data(), movie.size());
      }
      if (self->destroyOnCall) {
        DestroyWindow(self->controlWindow());
        self->movie_->forgetWindow();
        return 0;
      }
      if (self->answer)
        self->control().setReturnValue(u"<string>" + self->answerPrefix +
                                       std::u16string(1, static_cast<char16_t>(u'0' + self->requests.size() % 10)) +
                                       u"</string>");
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HostWindow::HostWindow(int x, int y, int width, int height, DWORD style) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"NlxTestHostWindow";
    RegisterClassW(&wc);
    registered = true;
  }
  window_ = CreateWindowExW(0, L"NlxTestHostWindow", L"host", style, x, y, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  useKitFormControls();
  movie_ = std::make_unique<forms::FormMovie>();
}

HWND HostWindow::createControl(bool transparent, int x, int y, int width, int height) {
  HWND control = nullptr;
  if (!transparent) {
    RECT client{};
    GetClientRect(window_, &client);
    control = movie_->createWindow(0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | forms::kControlStyleBit, 0, 0,
                                   client.right, client.bottom, window_);
    if (control) movie_->control().setWindowMode(u"opaque");
  } else {
    control = movie_->createWindow(WS_EX_LAYERED, WS_POPUP | forms::kControlStyleBit, x, y, width, height, window_);
  }
  if (control) movie_->applyPendingFlashVars();
  return control;
}

bool HostWindow::load(const uint8_t* bytes, size_t size) {
  if (movie_->control().loadMovieFromMemory(bytes, size) < 0) return false;
  movie_->control().setScale(scale);
  return true;
}

std::u16string HostWindow::callFunction(const std::u16string& request) {
  const long length = movie_->control().callFunction(request, nullptr, 0);
  if (length < 0) return {};
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, u'\0');
  if (movie_->control().callFunction(request, buffer.data(), static_cast<long>(buffer.size())) < 0) return {};
  return std::u16string(buffer.data());
}

HostWindow::~HostWindow() {
  if (controlWindow()) DestroyWindow(controlWindow());
  movie_->forgetWindow();
  DestroyWindow(window_);
}

swf::Tag losslessBitmapTag(uint16_t id, int width, int height, const std::vector<uint8_t>& argb) {
  uLongf packedSize = compressBound(static_cast<uLong>(argb.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, argb.data(), static_cast<uLong>(argb.size()));
  packed.resize(packedSize);
  swf::ByteWriter body;
  body.u16(id);
  body.u8(5);
  body.u16(static_cast<uint16_t>(width));
  body.u16(static_cast<uint16_t>(height));
  body.bytes(packed);
  swf::Tag tag;
  tag.code = static_cast<uint16_t>(swf::TagCode::DefineBitsLossless2);
  tag.body = body.take();
  return tag;
}

std::unique_ptr<HostWindow> showMovie(const std::vector<uint8_t>& movie, int x, int y, int width, int height) {
  auto form = std::make_unique<HostWindow>(x, y, width, height);
  EXPECT_NE(form->createControl(), nullptr);
  form->load(movie.data(), movie.size());
  UpdateWindow(form->window());
  pump(150);
  return form;
}

}  // namespace nlx::flash::test
