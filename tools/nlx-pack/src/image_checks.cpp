#include "image_checks.h"

#include <cstdlib>

#include "nlx/common/little_endian.h"

namespace nlx::pack {

bool bitmapSize(const std::vector<uint8_t>& b, int32_t& width, int32_t& height) {
  constexpr size_t kFileHeader = 14;
  if (b.size() < kFileHeader + 12 || b[0] != 'B' || b[1] != 'M') return false;
  const int32_t infoSize = common::loadInt32LE(&b[14]);
  if (infoSize == 12) {  // the old core header: 16-bit sizes
    width = b[18] | b[19] << 8;
    height = b[20] | b[21] << 8;
  } else {
    if (infoSize < 40 || b.size() < kFileHeader + 40) return false;
    width = common::loadInt32LE(&b[18]);
    height = std::abs(common::loadInt32LE(&b[22]));
  }
  return width > 0 && height > 0;
}

bool isIcoFile(const std::vector<uint8_t>& b) {
  return b.size() >= 6 + 16 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0 && (b[4] | b[5] << 8) >= 1;
}

bool isSwfFile(const std::vector<uint8_t>& b) {
  return b.size() >= 8 && (b[0] == 'F' || b[0] == 'C' || b[0] == 'Z') && b[1] == 'W' && b[2] == 'S';
}

}  // namespace nlx::pack
