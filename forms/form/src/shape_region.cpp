#include "nlx/forms/shape_region.h"

#include <cstdint>
#include <cstring>

namespace nlx::forms {
namespace {

// Rectangles of a region under construction, in the layout ExtCreateRegion reads: the
// header followed by the rectangles, in movable global memory grown in steps of 100.
class RegionBatch {
 public:
  RegionBatch() { grow(); }
  ~RegionBatch() {
    if (memory_ != nullptr) GlobalFree(memory_);
  }
  bool valid() const { return memory_ != nullptr; }

  bool add(LONG left, LONG top, LONG right, LONG bottom) {
    if (count_ == room_ && !grow()) return false;
    auto* data = static_cast<RGNDATA*>(GlobalLock(memory_));
    auto* rectangles = reinterpret_cast<RECT*>(data->Buffer);
    rectangles[count_] = {left, top, right, bottom};
    RECT& bounds = data->rdh.rcBound;
    if (left < bounds.left) bounds.left = left;
    if (top < bounds.top) bounds.top = top;
    if (right > bounds.right) bounds.right = right;
    if (bottom > bounds.bottom) bounds.bottom = bottom;
    data->rdh.nCount = ++count_;
    GlobalUnlock(memory_);
    return true;
  }
  DWORD count() const { return count_; }

  // Makes a region of the rectangles so far, unites it into `result` (the first batch
  // becomes the result) and starts the next batch.
  void commit(HRGN* result, const XFORM* transform) {
    auto* data = static_cast<RGNDATA*>(GlobalLock(memory_));
    HRGN region = ExtCreateRegion(transform, sizeof(RGNDATAHEADER) + sizeof(RECT) * room_, data);
    GlobalUnlock(memory_);
    if (region != nullptr) {
      if (*result == nullptr) {
        *result = region;
      } else {
        CombineRgn(*result, *result, region, RGN_OR);
        DeleteObject(region);
      }
    }
    reset();
  }

 private:
  bool grow() {
    const DWORD room = room_ + kRegionGrowthRectangles;
    const SIZE_T bytes = sizeof(RGNDATAHEADER) + sizeof(RECT) * room;
    HGLOBAL memory = memory_ == nullptr ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)
                                        : GlobalReAlloc(memory_, bytes, GMEM_MOVEABLE);
    if (memory == nullptr) return false;
    const bool first = memory_ == nullptr;
    memory_ = memory;
    room_ = room;
    if (first) reset();
    return true;
  }
  void reset() {
    auto* data = static_cast<RGNDATA*>(GlobalLock(memory_));
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = 0;
    data->rdh.nRgnSize = 0;
    data->rdh.rcBound = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
    GlobalUnlock(memory_);
    count_ = 0;
  }

  HGLOBAL memory_ = nullptr;
  DWORD room_ = 0;
  DWORD count_ = 0;
};

}  // namespace

HRGN bitmapToRegion(HBITMAP bitmap, int dx, int dy) {
  if (bitmap == nullptr) return nullptr;
  BITMAP description;
  if (GetObjectW(bitmap, sizeof description, &description) == 0) return nullptr;
  const int width = description.bmWidth, height = description.bmHeight;

  HDC memory = CreateCompatibleDC(nullptr);
  if (memory == nullptr) return nullptr;
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up rows
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP pixels = CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (pixels == nullptr || bits == nullptr) {
    DeleteDC(memory);
    return nullptr;
  }
  HGDIOBJ previousPixels = SelectObject(memory, pixels);
  HDC source = CreateCompatibleDC(memory);
  if (source != nullptr) {
    HGDIOBJ previousSource = SelectObject(source, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(source, previousSource);
    DeleteDC(source);
  }
  GdiFlush();

  DIBSECTION section;
  GetObjectW(pixels, sizeof section, &section);
  const LONG stride = (section.dsBm.bmWidthBytes + 3) & ~3;

  XFORM shift = {1.0f, 0.0f, 0.0f, 1.0f, static_cast<FLOAT>(dx), static_cast<FLOAT>(dy)};
  const XFORM* transform = dx == 0 && dy == 0 ? nullptr : &shift;
  HRGN result = nullptr;
  RegionBatch batch;
  if (batch.valid()) {
    // The top image row is the last one stored.
    const auto* base = static_cast<const uint8_t*>(bits) + static_cast<size_t>(stride) * (height - 1);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(base - static_cast<ptrdiff_t>(stride) * y);
      for (int x = 0; x < width; ++x) {
        if ((row[x] & 0x00FFFFFF) == 0) continue;  // black: outside the shape
        const int start = x;
        while (x < width && (row[x] & 0x00FFFFFF) != 0) ++x;
        batch.add(start, y, x, y + 1);
        if (batch.count() == kRegionBatchRectangles) batch.commit(&result, transform);
      }
    }
    batch.commit(&result, transform);
  }
  SelectObject(memory, previousPixels);
  DeleteObject(pixels);
  DeleteDC(memory);
  return result;
}

}  // namespace nlx::forms
