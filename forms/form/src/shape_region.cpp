#include "nlx/forms/shape_region.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace nlx::forms {
namespace {

// Rectangles of a region under construction, in the layout ExtCreateRegion reads: the
// header followed by the rectangles, in movable global memory grown in steps of 100.
class RegionBatch {
 public:
  RegionBatch() { grow(); }
  ~RegionBatch() {
    if (memory_ == nullptr) return;
    GlobalUnlock(memory_);
    GlobalFree(memory_);
  }
  bool valid() const { return memory_ != nullptr; }

  bool add(LONG left, LONG top, LONG right, LONG bottom) {
    if (count_ == room_ && !grow()) return false;
    auto* rectangles = reinterpret_cast<RECT*>(data_->Buffer);
    rectangles[count_] = {left, top, right, bottom};
    RECT& bounds = data_->rdh.rcBound;
    if (left < bounds.left) bounds.left = left;
    if (top < bounds.top) bounds.top = top;
    if (right > bounds.right) bounds.right = right;
    if (bottom > bounds.bottom) bounds.bottom = bottom;
    data_->rdh.nCount = ++count_;
    return true;
  }
  DWORD count() const { return count_; }

  // Makes a region of the rectangles so far and starts the next batch.
  HRGN commit(const XFORM* transform) {
    HRGN region = ExtCreateRegion(transform, sizeof(RGNDATAHEADER) + sizeof(RECT) * room_, data_);
    reset();
    return region;
  }

 private:
  bool grow() {
    const DWORD room = room_ + kRegionGrowthRectangles;
    const SIZE_T bytes = sizeof(RGNDATAHEADER) + sizeof(RECT) * room;
    // The block stays locked while rectangles are added; it is unlocked to be moved.
    if (memory_ != nullptr) GlobalUnlock(memory_);
    HGLOBAL memory = memory_ == nullptr ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)
                                        : GlobalReAlloc(memory_, bytes, GMEM_MOVEABLE);
    const bool first = memory_ == nullptr;
    if (memory != nullptr) {
      memory_ = memory;
      room_ = room;
    }
    data_ = memory_ != nullptr ? static_cast<RGNDATA*>(GlobalLock(memory_)) : nullptr;
    if (data_ == nullptr) {
      if (memory_ != nullptr) GlobalFree(memory_);
      memory_ = nullptr;
      return false;
    }
    if (first) reset();
    return memory != nullptr;
  }
  void reset() {
    data_->rdh.dwSize = sizeof(RGNDATAHEADER);
    data_->rdh.iType = RDH_RECTANGLES;
    data_->rdh.nCount = 0;
    data_->rdh.nRgnSize = 0;
    data_->rdh.rcBound = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
    count_ = 0;
  }

  HGLOBAL memory_ = nullptr;
  RGNDATA* data_ = nullptr;
  DWORD room_ = 0;
  DWORD count_ = 0;
};

// Unites the batch regions into one. Uniting each batch into one growing result costs
// time in proportion to batches × rectangles; pairing regions of equal weight, like a
// binary counter, gives the same region in proportion to rectangles × log(batches).
class RegionUnion {
 public:
  ~RegionUnion() {
    for (const Entry& entry : pending_) DeleteObject(entry.region);
  }
  void add(HRGN region) {
    if (region == nullptr) return;
    pending_.push_back({region, 1});
    while (pending_.size() >= 2 && pending_[pending_.size() - 2].weight == pending_.back().weight) {
      Entry top = pending_.back();
      pending_.pop_back();
      CombineRgn(pending_.back().region, pending_.back().region, top.region, RGN_OR);
      DeleteObject(top.region);
      pending_.back().weight *= 2;
    }
  }
  // The union, owned by the caller; null when no batch made a region.
  HRGN take() {
    while (pending_.size() >= 2) {
      Entry top = pending_.back();
      pending_.pop_back();
      CombineRgn(pending_.back().region, pending_.back().region, top.region, RGN_OR);
      DeleteObject(top.region);
    }
    HRGN result = pending_.empty() ? nullptr : pending_.back().region;
    pending_.clear();
    return result;
  }

 private:
  struct Entry {
    HRGN region;
    size_t weight;
  };
  std::vector<Entry> pending_;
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
  RegionUnion result;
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
        if (batch.count() == kRegionBatchRectangles) result.add(batch.commit(transform));
      }
    }
    result.add(batch.commit(transform));  // the last batch, also when it is empty
  }
  SelectObject(memory, previousPixels);
  DeleteObject(pixels);
  DeleteDC(memory);
  return result.take();
}

}  // namespace nlx::forms
