// PNG pictures written and read back, reference formats (palette, grey, RGB) decoded, and
// the comparison's count of pixels off by more than a tolerance, as the suite's rule says.
#include <gtest/gtest.h>

#include <zlib.h>

#include "image_compare.h"
#include "png_image.h"

namespace nlx::render_tool {
namespace {

Image picture(int w, int h, std::vector<uint32_t> pixels) { return Image{w, h, std::move(pixels)}; }

TEST(PictureCheckTest, WrittenPicturesReadBackTheSame) {
  Image in = picture(3, 2, {0xFF112233, 0x80FFFFFF, 0x00000000, 0xFF000000, 0xFFFFFFFF, 0x7F102030});
  Image out;
  std::string error;
  ASSERT_TRUE(decodePng(encodePng(in), out, error)) << error;
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 2);
  EXPECT_EQ(out.pixels, in.pixels);
}

// A PNG file of one image chunk, every row with the given filter byte.
std::vector<uint8_t> pngFile(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, std::vector<uint8_t> rows,
                             std::vector<uint8_t> palette = {}) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(data.size() >> s));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(crc >> s));
  };
  std::vector<uint8_t> header;
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<uint8_t>(v >> s));
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  chunk("IHDR", header);
  if (!palette.empty()) chunk("PLTE", palette);
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
  packed.resize(size);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

TEST(PictureCheckTest, ReferenceFormatsDecode) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"1-bit palette",
       pngFile(3, 1, 1, 3, {0, 0b01000000}, {255, 0, 0, 0, 0, 255}),
       {0xFFFF0000, 0xFF0000FF, 0xFFFF0000}},
      {"8-bit grey", pngFile(2, 1, 8, 0, {0, 0x10, 0xF0}), {0xFF101010, 0xFFF0F0F0}},
      // The second row repeats the first through the "up" filter.
      {"RGB with a sub and an up row",
       pngFile(2, 2, 8, 2, {1, 10, 20, 30, 5, 5, 5, 2, 0, 0, 0, 0, 0, 0}),
       {0xFF0A141E, 0xFF0F1923, 0xFF0A141E, 0xFF0F1923}},
  };
  for (const Case& c : cases) {
    Image out;
    std::string error;
    ASSERT_TRUE(decodePng(c.file, out, error)) << c.what << ": " << error;
    EXPECT_EQ(out.pixels, c.expected) << c.what;
  }
  Image out;
  std::string error;
  EXPECT_FALSE(decodePng({1, 2, 3}, out, error));
}

TEST(PictureCheckTest, DifferencesAreTheLargestChannelAndSizesMustAgree) {
  Image a = picture(2, 1, {0xFF000000, 0xFF102030}), b = picture(2, 1, {0xFF000005, 0xFF10FF30});
  Difference d = compareImages(a, b);
  EXPECT_EQ(d.pixels, 2);
  EXPECT_EQ(d.largest(), 0xFF - 0x20);
  EXPECT_EQ(d.above(4), 2);
  EXPECT_EQ(d.above(5), 1);
  EXPECT_TRUE(d.meets(ToleranceCheck{5, 1}));
  EXPECT_FALSE(d.meets(ToleranceCheck{5, 0}));
  Difference sized = compareImages(a, picture(1, 1, {0xFF000000}));
  EXPECT_FALSE(sized.meets(ToleranceCheck{255, 100}));
  EXPECT_EQ(sized.above(254), 1);  // the pixel only one picture has
}

}  // namespace
}  // namespace nlx::render_tool
