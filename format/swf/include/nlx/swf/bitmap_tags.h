// Bitmaps: DefineBits with JPEGTables, DefineBitsJPEG2/3/4 (image bytes kept as they
// are, alpha planes inflated) and DefineBitsLossless/2 decoded into pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nlx/swf/movie_reader.h"

namespace nlx::swf {

struct DefineBitsJpeg {
  uint8_t version = 1;  // 1 DefineBits (needs the movie's JPEGTables), 2, 3 or 4
  uint16_t id = 0;
  std::vector<uint8_t> imageData;  // JPEG; from SWF 8 also PNG or GIF
  std::vector<uint8_t> alpha;      // versions 3 and 4: one byte a pixel, inflated
  uint16_t deblocking = 0;         // version 4, 8.8 fixed point
};
bool readDefineBitsJpeg(const Tag& tag, DefineBitsJpeg& bits, std::string& error);

struct DefineBitsLossless {
  uint8_t version = 1;  // 1 (no alpha) or 2 (with alpha)
  uint16_t id = 0;
  uint8_t format = 5;  // 3 colour-mapped, 4 15-bit (version 1 only), 5 32-bit
  uint16_t width = 0, height = 0;
  // Pixels as R, G, B, A bytes, rows top to bottom; colour channels premultiplied by
  // alpha as stored in the file (alpha is 255 throughout for version 1).
  std::vector<uint8_t> rgba;
};
bool readDefineBitsLossless(const Tag& tag, DefineBitsLossless& bits, std::string& error);

}  // namespace nlx::swf
