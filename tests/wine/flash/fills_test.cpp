// Bitmap and gradient fills, in a movie written tag by tag: a half-transparent bitmap
// lets the background through where its pixels are empty, a linear gradient runs from
// its first colour on the left to its last on the right, and a radial one from its
// centre (or focal point) to its rim.
#include <gtest/gtest.h>
#include <zlib.h>

#include "control_fixture.h"
#include "nlx/swf/byte_writer.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/movie_writer.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/tag_codes.h"

namespace nlx::flash::test {
namespace {

// 4 x 4 pixels: the left half opaque red, the right half empty.
swf::Tag losslessBitmap(uint16_t id) {
  std::vector<uint8_t> argb;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      bool red = x < 2;
      argb.insert(argb.end(), {static_cast<uint8_t>(red ? 255 : 0), static_cast<uint8_t>(red ? 255 : 0), 0, 0});
    }
  return losslessBitmapTag(id, 4, 4, argb);
}

std::vector<uint8_t> fillsMovie() {
  swf::FillStyle bitmap;
  bitmap.type = swf::FillStyle::kClippedBitmap;
  bitmap.bitmapId = 1;
  bitmap.matrix.scaleX = bitmap.matrix.scaleY = 400;  // one bitmap pixel = 20 screen pixels
  swf::FillStyle gradient;
  gradient.type = swf::FillStyle::kLinearGradient;
  gradient.gradient.records = {{0, swf::Rgba{255, 0, 0, 255}}, {255, swf::Rgba{0, 0, 255, 255}}};
  // The gradient square (32768 twips) scaled onto 80 px = 1600 twips, centred at x 140 px.
  gradient.matrix.scaleX = gradient.matrix.scaleY = 1600.0 / 32768;
  gradient.matrix.translateX = 140 * 20, gradient.matrix.translateY = 40 * 20;
  std::vector<swf::Tag> tags = {swf::makeSetBackgroundColor(swf::Rgba{0, 255, 0, 255}), losslessBitmap(1),
                                rectangleShape(2, 0, 0, 80, 80, bitmap), rectangleShape(3, 100, 0, 80, 80, gradient)};
  for (uint16_t id : {2, 3}) {
    swf::PlaceObject p;
    p.version = 2;
    p.depth = id;
    p.characterId = id;
    p.matrix = swf::Matrix{};
    tags.push_back(swf::makePlaceObject(p, 8));
  }
  tags.push_back(swf::makeShowFrame());
  swf::Header header;
  header.version = 8;
  header.frameRect = swf::Rect{0, 200 * 20, 0, 80 * 20};
  header.frameRate88 = 12 * 256;
  header.frameCount = 1;
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(swf::writeMovie(header, tags, file, error)) << error;
  return file;
}

TEST(FillsTest, BitmapAndGradientFillsLandWhereTheyBelong) {
  ASSERT_TRUE(loadControlCode());
  const int left = 100, top = 500;
  HostWindow form(left, top, 200, 80);
  ASSERT_NE(form.createControl(), nullptr);
  std::vector<uint8_t> movie = fillsMovie();
  form.load(movie.data(), movie.size());
  UpdateWindow(form.window());
  pump(150);
  HDC screen = GetDC(nullptr);
  COLORREF bitmapLeft = GetPixel(screen, left + 15, top + 40), bitmapRight = GetPixel(screen, left + 65, top + 40);
  COLORREF gradientLeft = GetPixel(screen, left + 103, top + 40),
           gradientRight = GetPixel(screen, left + 177, top + 40);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(bitmapLeft, RGB(255, 0, 0));
  EXPECT_EQ(bitmapRight, RGB(0, 255, 0));  // empty bitmap pixels show the background
  EXPECT_GT(GetRValue(gradientLeft), 200);
  EXPECT_LT(GetBValue(gradientLeft), 60);
  EXPECT_GT(GetBValue(gradientRight), 200);
  EXPECT_LT(GetRValue(gradientRight), 60);
}

// A DefineShape4 of an 80 px square (10..90) filled with a radial gradient from red at
// its centre to blue at its rim; a focal one when `focal` is not 0, its centre colour
// moved by `focal` of the radius along x.
swf::Tag focalSquare(uint16_t id, double focal) {
  swf::FillStyle fill;
  fill.type = focal == 0 ? swf::FillStyle::kRadialGradient : swf::FillStyle::kFocalRadialGradient;
  fill.gradient.records = {{0, swf::Rgba{255, 0, 0, 255}}, {255, swf::Rgba{0, 0, 255, 255}}};
  fill.gradient.focalPoint = focal;
  fill.matrix.scaleX = fill.matrix.scaleY = 1600.0 / 32768;
  fill.matrix.translateX = 50 * 20, fill.matrix.translateY = 40 * 20;
  swf::Tag tag = rectangleShape(id, 10, 0, 80, 80, fill);
  // rectangleShape spans 0..80 px down; the fourth version adds edge bounds and a flags byte
  // after the shape's bounds.
  swf::DefineShape parsed;
  std::string error;
  EXPECT_TRUE(swf::readDefineShape(tag, parsed, error)) << error;
  swf::ByteWriter bounds;
  swf::writeRect(bounds, parsed.bounds);
  std::vector<uint8_t> rect = bounds.take();
  std::vector<uint8_t> body(tag.body.begin(), tag.body.begin() + 2 + static_cast<std::ptrdiff_t>(rect.size()));
  body.insert(body.end(), rect.begin(), rect.end());
  body.push_back(0);
  body.insert(body.end(), tag.body.begin() + 2 + static_cast<std::ptrdiff_t>(rect.size()), tag.body.end());
  tag.code = static_cast<uint16_t>(swf::TagCode::DefineShape4);
  tag.body = body;
  return tag;
}

TEST(FillsTest, FocalGradientMovesItsCentreColour) {
  ASSERT_TRUE(loadControlCode());
  struct Case {
    double focal;
    int redderBy;  // red at +30 px minus red at -30 px from the centre, at least
  } cases[] = {{0.8, 60}, {-0.8, -1000}, {0, -30}};
  for (const Case& c : cases) {
    swf::PlaceObject p;
    p.version = 2;
    p.depth = 1;
    p.characterId = 1;
    p.matrix = swf::Matrix{};
    std::vector<uint8_t> movie = movieFromTags({focalSquare(1, c.focal), swf::makePlaceObject(p, 8)}, 100, 80);
    HostWindow form(100, 500, 100, 80);
    ASSERT_NE(form.createControl(), nullptr);
    form.load(movie.data(), movie.size());
    UpdateWindow(form.window());
    pump(120);
    int right = GetRValue(screenPixel(100 + 80, 500 + 40)), left = GetRValue(screenPixel(100 + 20, 500 + 40));
    EXPECT_GE(right - left, c.redderBy) << "focal " << c.focal << ": right " << right << " left " << left;
    if (c.focal == 0) {
      EXPECT_LE(right - left, 30) << "a centred gradient is symmetric";
      COLORREF centre = screenPixel(100 + 50, 500 + 40), rim = screenPixel(100 + 50, 500 + 78);
      EXPECT_TRUE(GetRValue(centre) > 200 && GetBValue(centre) < 60) << std::hex << centre;
      EXPECT_TRUE(GetBValue(rim) > 150 && GetRValue(rim) < 100) << std::hex << rim;
    }
    if (c.focal < 0) EXPECT_GT(left - right, 60) << "focal " << c.focal;
  }
}

}  // namespace
}  // namespace nlx::flash::test
