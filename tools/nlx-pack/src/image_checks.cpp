#include "image_checks.h"

#include "nlx/record/bitmap_file.h"

namespace nlx::pack {

bool bitmapSize(const std::vector<uint8_t>& b, int32_t& width, int32_t& height) {
  // The runtime draws exactly the images this reading takes.
  record::BitmapFileLayout layout;
  if (!record::readBitmapFileLayout(b.data(), b.size(), layout)) return false;
  width = layout.width;
  height = layout.height;
  return true;
}

bool isIcoFile(const std::vector<uint8_t>& b) {
  return b.size() >= 6 + 16 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0 && (b[4] | b[5] << 8) >= 1;
}

bool isSwfFile(const std::vector<uint8_t>& b) {
  return b.size() >= 8 && (b[0] == 'F' || b[0] == 'C' || b[0] == 'Z') && b[1] == 'W' && b[2] == 'S';
}

}  // namespace nlx::pack
