// Bitmaps made from bitmap file images: palettes, row padding, and images that lie.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <vector>

#include "bitmap_header_cases.h"
#include "nlx/platform/dib_bitmap.h"

namespace {

using nlx::platform::DibBitmap;

// A bottom-up bitmap file image: headers, `palette`, then `pixels` (rows already padded).
std::vector<uint8_t> bitmapFile(int width, int height, int bits, const std::vector<COLORREF>& palette,
                                const std::vector<uint8_t>& pixels) {
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = static_cast<WORD>(bits);
  info.biCompression = BI_RGB;
  info.biClrUsed = static_cast<DWORD>(palette.size());
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = static_cast<DWORD>(14 + sizeof info + palette.size() * 4);
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  std::vector<uint8_t> bytes(file.bfSize);
  std::memcpy(bytes.data(), &file, 14);
  std::memcpy(bytes.data() + 14, &info, sizeof info);
  uint8_t* table = bytes.data() + 14 + sizeof info;
  for (COLORREF colour : palette) {
    RGBQUAD entry = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    std::memcpy(table, &entry, 4);
    table += 4;
  }
  std::memcpy(bytes.data() + file.bfOffBits, pixels.data(), pixels.size());
  return bytes;
}

COLORREF pixelAt(const DibBitmap& bitmap, int x, int y) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap.handle());
  COLORREF colour = GetPixel(memory, x, y);
  SelectObject(memory, previous);
  DeleteDC(memory);
  return colour;
}

// 8-bit, 2 x 2, bottom row first: rows padded to 4 bytes.
std::vector<uint8_t> palettedImage() {
  return bitmapFile(2, 2, 8, {RGB(200, 10, 30), RGB(0, 128, 64), RGB(17, 34, 51)}, {0, 1, 0, 0, 2, 0, 0, 0});
}

TEST(DibBitmap, EightBitImageShowsItsOwnPaletteColours) {
  DibBitmap bitmap;
  ASSERT_TRUE(bitmap.loadFromFileImage(palettedImage().data(), palettedImage().size()));
  EXPECT_EQ(bitmap.width(), 2);
  EXPECT_EQ(bitmap.height(), 2);
  EXPECT_EQ(pixelAt(bitmap, 0, 1), RGB(200, 10, 30));  // bottom row, left
  EXPECT_EQ(pixelAt(bitmap, 1, 1), RGB(0, 128, 64));
  EXPECT_EQ(pixelAt(bitmap, 0, 0), RGB(17, 34, 51));  // top row, left
}

TEST(DibBitmap, TwentyFourBitRowsArePadded) {
  // 3 x 1: 9 bytes of blue-green-red triples, padded to 12.
  std::vector<uint8_t> image = bitmapFile(3, 1, 24, {}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
  DibBitmap bitmap;
  ASSERT_TRUE(bitmap.loadFromFileImage(image.data(), image.size()));
  EXPECT_EQ(pixelAt(bitmap, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(pixelAt(bitmap, 2, 0), RGB(255, 0, 0));
  bitmap.clear();
  EXPECT_EQ(bitmap.handle(), nullptr);
  EXPECT_EQ(bitmap.width(), 0);
}

TEST(DibBitmap, RefusesImagesThatAreNotCompleteBitmaps) {
  const uint8_t gif[] = {'G', 'I',  'F',  '8',  '9',  'a',  1, 0, 1, 0,    0x80, 0, 0,    0, 0,
                         0,   0xFF, 0xFF, 0xFF, 0x21, 0xF9, 4, 1, 0, 0,    0,    0, 0x2C, 0, 0,
                         0,   0,    1,    0,    1,    0,    0, 2, 2, 0x44, 1,    0, 0x3B};
  std::vector<uint8_t> whole = palettedImage();
  std::vector<uint8_t> cutPixels(whole.begin(), whole.end() - 3);
  std::vector<uint8_t> cutPalette(whole.begin(), whole.begin() + 14 + 40 + 5);
  std::vector<uint8_t> offsetPastEnd = whole;
  offsetPastEnd[10] = 0xF0;  // bfOffBits far beyond the bytes
  std::vector<uint8_t> hugePalette = whole;
  hugePalette[14 + 32] = 0xFF;  // biClrUsed claims 255 more colours than are there
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a GIF image", std::vector<uint8_t>(gif, gif + sizeof gif)},
      {"pixels cut short", cutPixels},
      {"colour table cut short", cutPalette},
      {"pixel offset past the end", offsetPastEnd},
      {"colour count past the end", hugePalette},
      {"only the letters BM", {'B', 'M'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibBitmap bitmap;
    EXPECT_FALSE(bitmap.loadFromFileImage(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(bitmap.handle(), nullptr);
  }
}

TEST(DibBitmap, AFailedLoadDropsTheBitmapHeldBefore) {
  DibBitmap bitmap;
  ASSERT_TRUE(bitmap.loadFromFileImage(palettedImage().data(), palettedImage().size()));
  const uint8_t notBitmap[] = {'X', 'Y', 0, 0};
  EXPECT_FALSE(bitmap.loadFromFileImage(notBitmap, sizeof notBitmap));
  EXPECT_EQ(bitmap.handle(), nullptr);
}

// The packer takes exactly these images (the same table in the record tests): each one it
// takes shows here, each one it refuses is refused here too.
TEST(DibBitmap, DrawsWhatThePackerTakes) {
  for (const nlx::test::BitmapHeaderCase& c : nlx::test::bitmapHeaderCases()) {
    SCOPED_TRACE(c.name);
    DibBitmap bitmap;
    EXPECT_EQ(bitmap.loadFromFileImage(c.bytes.data(), c.bytes.size()), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(bitmap.width(), c.width);
    EXPECT_EQ(bitmap.height(), c.height);
    const COLORREF topLeft = pixelAt(bitmap, 0, 0);
    EXPECT_EQ(topLeft, RGB(c.topLeft >> 16, (c.topLeft >> 8) & 0xFF, c.topLeft & 0xFF));
  }
}

}  // namespace
