// Bitmap fills by hand: pixels found back through the fill's matrix, repeating fills
// tiling, clipped ones stretching their edge pixels, smoothed ones mixing neighbours,
// and partial coverage fading the colour.
#include <gtest/gtest.h>

#include <vector>

#include "render/bitmap_fill.h"

namespace nlx::render {
namespace {

// A 2 x 1 bitmap, red then blue, placed one bitmap pixel to one frame pixel.
const uint32_t kRedBlue[2] = {0xFFFF0000, 0xFF0000FF};

std::vector<uint32_t> filled(bool repeat, bool smooth, double scale = 1, uint8_t cover = 255) {
  swf::Matrix m;  // bitmap pixels to twips
  m.scaleX = m.scaleY = 20 * scale;
  const PixelMatrix toPixels{0.05, 0, 0, 0.05, 0, 0};
  std::vector<uint32_t> pixels(6, 0);
  std::vector<uint8_t> coverage(6, cover);
  fillBitmap(pixels.data(), 6, 1, coverage.data(), BitmapSource{kRedBlue, 2, 1}, m, toPixels, repeat, smooth);
  return pixels;
}

TEST(BitmapFillTest, RepeatTilesAndClipStretchesTheEdges) {
  EXPECT_EQ(filled(true, false),
            (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF}));
  EXPECT_EQ(filled(false, false),
            (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
}

TEST(BitmapFillTest, ScaledHardPixelsStaySquareAndSmoothOnesMix) {
  // Three frame pixels a bitmap pixel.
  EXPECT_EQ(filled(false, false, 3),
            (std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
  std::vector<uint32_t> smooth = filled(false, true, 3);
  EXPECT_EQ(smooth[0], 0xFFFF0000u);  // clipped: the edge pixel holds
  EXPECT_EQ(smooth[5], 0xFF0000FFu);
  EXPECT_EQ(smooth[2], 0xFFAA0055u);  // a third of the way from red to blue
}

TEST(BitmapFillTest, PartialCoverageFades) { EXPECT_EQ(filled(true, false, 1, 128)[0], 0x80800000u); }

}  // namespace
}  // namespace nlx::render
