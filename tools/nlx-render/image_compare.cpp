/*
 * Scores two pictures by a histogram of per-pixel differences and paints where they differ.
 * compareImages fills the histogram once, and above and largest only read it. Both passes use
 * channelDifference, which leaves alpha out.
 */
#include "image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace nlx::render_tool {

namespace {

int channelDifference(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0})
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

}  // namespace

long Difference::above(int tolerance) const {
  long n = 0;
  // The count starts at tolerance + 1; a negative tolerance starts at 0 and so counts every pixel.
  for (int d = std::max(0, tolerance + 1); d < 256; ++d) n += byAmount[d];
  return n;
}

int Difference::largest() const {
  for (int d = 255; d > 0; --d)
    if (byAmount[d]) return d;
  return 0;
}

Difference compareImages(const Image& actual, const Image& expected) {
  Difference diff;
  diff.sameSize = actual.width == expected.width && actual.height == expected.height;
  int width = std::max(actual.width, expected.width), height = std::max(actual.height, expected.height);
  diff.pixels = static_cast<long>(width) * height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool inBoth = x < actual.width && y < actual.height && x < expected.width && y < expected.height;
      // Image::at checks no bounds, so inBoth must be settled before either picture is read.
      ++diff.byAmount[inBoth ? channelDifference(actual.at(x, y), expected.at(x, y)) : 255];
    }
  return diff;
}

Image differenceImage(const Image& actual, const Image& expected) {
  Image out;
  out.width = expected.width, out.height = expected.height;
  out.pixels.resize(expected.pixels.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      uint32_t e = expected.at(x, y);
      int d = x < actual.width && y < actual.height ? channelDifference(actual.at(x, y), e) : 255;
      // The three channels sum to at most 765, so grey runs from 170 for black to 255 for white.
      uint32_t grey = (((e >> 16) & 0xFF) + ((e >> 8) & 0xFF) + (e & 0xFF)) / 9 + 170;
      // Red starts at 98 for a difference of 1 and reaches its cap of 255 at 80.
      uint32_t pixel =
          d == 0 ? (grey << 16 | grey << 8 | grey) : (static_cast<uint32_t>(std::min(255, 96 + d * 2)) << 16);
      out.pixels[static_cast<size_t>(y) * out.width + x] = 0xFF000000u | pixel;
    }
  return out;
}

}  // namespace nlx::render_tool
