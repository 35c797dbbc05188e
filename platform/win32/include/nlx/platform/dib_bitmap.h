// A GDI bitmap made from the bytes of a bitmap file (file header, info header, colour
// table, pixels), owned by this object.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

namespace nlx::platform {

class DibBitmap {
 public:
  DibBitmap() = default;
  DibBitmap(const DibBitmap&) = delete;
  DibBitmap& operator=(const DibBitmap&) = delete;
  virtual ~DibBitmap();

  // Replaces the held bitmap with one made from the `size` bytes of a bitmap file image.
  // False (and empty) when the bytes are not a complete bitmap file or GDI refuses them.
  bool loadFromFileImage(const std::uint8_t* bytes, std::size_t size);
  int width() const;
  int height() const;
  HBITMAP handle() const { return bitmap_; }
  void clear();

 private:
  HBITMAP bitmap_ = nullptr;
};

}  // namespace nlx::platform
