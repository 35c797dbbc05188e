#include "nlx/platform/dib_bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "nlx/record/bitmap_file.h"

namespace nlx::platform {
namespace {

// GDI's header for the image: the info header as stored, or the core header widened into
// an info header with four-byte colour entries. The headers must be aligned; the image's
// own copy may sit anywhere.
std::vector<std::uint8_t> infoFor(const std::uint8_t* bytes, const record::BitmapFileLayout& layout) {
  const std::uint8_t* stored = bytes + 14;
  if (!layout.coreHeader) {
    std::vector<std::uint8_t> info(std::max(layout.infoLength, sizeof(BITMAPINFO)), 0);
    std::memcpy(info.data(), stored, layout.infoLength);
    return info;
  }
  std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + std::max<std::size_t>(layout.colourCount, 1) * 4, 0);
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = layout.width;
  header.biHeight = layout.height;
  header.biPlanes = 1;
  header.biBitCount = layout.bitCount;
  header.biCompression = BI_RGB;
  std::memcpy(info.data(), &header, sizeof header);
  for (std::uint32_t c = 0; c < layout.colourCount; ++c)
    std::memcpy(info.data() + sizeof header + 4 * c, stored + layout.headerSize + 3 * c, 3);
  return info;
}

}  // namespace

DibBitmap::~DibBitmap() { clear(); }

void DibBitmap::clear() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

bool DibBitmap::loadFromFileImage(const std::uint8_t* bytes, std::size_t size) {
  clear();
  // The bytes come from a settings record or a file: the layout is checked against what is
  // really there before GDI reads any of it.
  record::BitmapFileLayout layout;
  if (!record::readBitmapFileLayout(bytes, size, layout)) return false;
  std::vector<std::uint8_t> info = infoFor(bytes, layout);
  const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
  HDC screen = GetDC(nullptr);
  bitmap_ = CreateDIBitmap(screen, &header->bmiHeader, CBM_INIT, bytes + layout.pixelOffset, header, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap_ != nullptr;
}

int DibBitmap::width() const {
  BITMAP description;
  return bitmap_ != nullptr && GetObjectW(bitmap_, sizeof description, &description) ? description.bmWidth : 0;
}

int DibBitmap::height() const {
  BITMAP description;
  return bitmap_ != nullptr && GetObjectW(bitmap_, sizeof description, &description) ? description.bmHeight : 0;
}

}  // namespace nlx::platform
