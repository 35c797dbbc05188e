// The layout of a Windows bitmap file image ("BM", the file header, an info header and its
// colour table, the pixels), checked against the bytes really there. The packer and the
// runtime take and refuse the same images through this one reading.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nlx::record {

struct BitmapFileLayout {
  int32_t width = 0;
  int32_t height = 0;  // rows, whatever their order
  bool topDown = false;
  bool coreHeader = false;  // the 12-byte core header: 16-bit sizes, 3-byte colour entries
  uint16_t bitCount = 0;
  uint32_t colourCount = 0;  // entries of the colour table
  size_t headerSize = 0;     // the info header alone
  size_t infoLength = 0;     // the info header with its colour table (and bit masks)
  uint32_t pixelOffset = 0;  // where the pixels begin
};

// False when the bytes are not a whole bitmap file image of a kind GDI draws: a core
// header (12 bytes, BI_RGB) or an info header of 40 bytes or more; 1, 4, 8, 16, 24 or 32
// bits per pixel (core: 1, 4, 8 or 24); one plane; BI_RGB, BI_BITFIELDS or RLE; every
// table and every pixel row present.
bool readBitmapFileLayout(const uint8_t* bytes, size_t size, BitmapFileLayout& layout);

}  // namespace nlx::record
