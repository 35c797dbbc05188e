#include "nlx/record/bitmap_file.h"

#include <cstdlib>

#include "nlx/common/little_endian.h"

namespace nlx::record {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool readBitmapFileLayout(const uint8_t* b, size_t size, BitmapFileLayout& layout) {
  layout = BitmapFileLayout{};
  if (b == nullptr || size < kFileHeaderSize + kCoreHeaderSize || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t pixelOffset = static_cast<uint32_t>(common::loadInt32LE(b + 10));
  const uint8_t* h = b + kFileHeaderSize;
  const uint32_t headerSize = static_cast<uint32_t>(common::loadInt32LE(h));
  uint32_t compression = kRgb, sizeImage = 0;
  uint64_t entryBytes = 4, colours = 0, masks = 0;
  int64_t width = 0, height = 0;
  uint16_t planes = 0, bits = 0;
  if (headerSize == kCoreHeaderSize) {
    width = u16(h + 4);
    height = u16(h + 6);
    planes = u16(h + 8);
    bits = u16(h + 10);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
    entryBytes = 3;
    colours = bits <= 8 ? 1u << bits : 0;
    layout.coreHeader = true;
  } else {
    if (headerSize < kInfoHeaderSize || headerSize > size - kFileHeaderSize) return false;
    width = common::loadInt32LE(h + 4);
    height = common::loadInt32LE(h + 8);
    planes = u16(h + 12);
    bits = u16(h + 14);
    compression = static_cast<uint32_t>(common::loadInt32LE(h + 16));
    sizeImage = static_cast<uint32_t>(common::loadInt32LE(h + 20));
    const uint32_t used = static_cast<uint32_t>(common::loadInt32LE(h + 32));
    switch (bits) {
      case 1:
      case 4:
      case 8:
      case 16:
      case 24:
      case 32: break;
      default: return false;
    }
    colours = used != 0 ? used : (bits <= 8 ? 1u << bits : 0);
    if (compression == kBitFields && headerSize == kInfoHeaderSize) masks = 3 * 4;
  }
  if (width <= 0 || height == 0 || planes != 1) return false;
  const uint64_t infoLength = headerSize + colours * entryBytes + masks;
  if (kFileHeaderSize + infoLength > size || pixelOffset >= size) return false;
  const uint64_t available = size - pixelOffset;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  switch (compression) {
    case kRgb:
    case kBitFields:
      if (stride * rows > available) return false;
      break;
    case kRle8:
    case kRle4:
      if (sizeImage == 0 || sizeImage > available) return false;
      break;
    default: return false;
  }
  layout.width = static_cast<int32_t>(width);
  layout.height = static_cast<int32_t>(rows);
  layout.topDown = height < 0;
  layout.bitCount = bits;
  layout.colourCount = static_cast<uint32_t>(colours);
  layout.headerSize = headerSize;
  layout.infoLength = static_cast<size_t>(infoLength);
  layout.pixelOffset = pixelOffset;
  return true;
}

}  // namespace nlx::record
