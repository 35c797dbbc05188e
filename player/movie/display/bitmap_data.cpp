// The pixel buffer behind BitmapData objects: premultiplied storage, sizing within the
// heap's accounting, and the limits a movie's version puts on a bitmap's size.
#include "bitmap_data.h"

#include <new>

namespace nlx::movie {

using avm1::Object;
using avm1::Value;

uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 0xFF) return argb;
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

uint32_t unmultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 0xFF) return argb;
  if (a == 0) return 0;
  // The player divides by alpha in 16.16 fixed point with a factor a little under
  // 255 / a, so colours read back slightly low (220.5 reads as 220, 31.875 as 32).
  uint32_t factor = (255u * 65536 - 32768 + a - 1) / a;
  auto ch = [factor](uint32_t c) {
    uint32_t v = (c * factor + 32768) >> 16;
    return v > 255 ? 255 : v;
  };
  return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

bool BitmapDataObject::init(int w, int h, bool transparentPixels, uint32_t fillArgb) {
  transparent = transparentPixels;
  disposed = false;
  try {
    pixels.assign(size_t(w) * h, stored(fillArgb));
    width = w;
    height = h;
  } catch (const std::bad_alloc&) {
    pixels = {};
    width = height = 0;
  }
  account();
  return width == w && height == h;
}

bool BitmapDataObject::copyFrom(const BitmapDataObject& other) {
  if (!init(other.width, other.height, other.transparent, 0)) return false;
  pixels = other.pixels;
  return true;
}

BitmapDataObject* asBitmapData(Object* o) {
  if (auto* b = dynamic_cast<BitmapDataObject*>(o)) return b;
  return o ? dynamic_cast<BitmapDataObject*>(o->nativeData) : nullptr;
}

BitmapDataObject* asLiveBitmapData(const Value& v) {
  BitmapDataObject* b = asBitmapData(v.asObject());
  return b && !b->disposed ? b : nullptr;
}

bool bitmapSizeAllowed(int swfVersion, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return false;
  if (swfVersion <= 9) return width <= 2880 && height <= 2880;
  return width <= 8191 && height <= 8191 && width * height <= 16777215;
}

}  // namespace nlx::movie
