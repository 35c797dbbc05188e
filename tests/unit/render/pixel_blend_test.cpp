// Premultiplied blending: source over destination with its rounding, colour transforms on
// premultiplied pixels, the clip rectangle and masks.
#include <gtest/gtest.h>

#include <vector>

#include "render/pixel_blend.h"

namespace nlx::render {
namespace {

// One source pixel blended onto one target pixel.
uint32_t blendOne(uint32_t source, uint32_t target, const movie::ColorTransform& color = {}) {
  blendPixels(PixelPlane(&target, 1, 1), &source, 1, 1, 0, 0, color);
  return target;
}

TEST(PixelBlendTest, SourceOverRoundsSoOpaqueStaysOpaque) {
  movie::ColorTransform half;
  half.alphaMultiplier = 0.5;
  movie::ColorTransform fifteen, thirty;
  fifteen.alphaMultiplier = 0.15, thirty.alphaMultiplier = 0.3;
  movie::ColorTransform redOffset;
  redOffset.redOffset = 255;
  movie::ColorTransform gone;
  gone.alphaMultiplier = 0;
  struct Case {
    const char* what;
    uint32_t source, target;
    movie::ColorTransform color;
    uint32_t expected;
  } cases[] = {
      {"opaque source replaces", 0xFF102030, 0xFFFFFFFF, {}, 0xFF102030},
      {"transparent source keeps", 0x00000000, 0xFF123456, {}, 0xFF123456},
      {"half black over white", 0x80000000, 0xFFFFFFFF, {}, 0xFF7F7F7F},
      {"half white over transparent", 0x80808080, 0x00000000, {}, 0x80808080},
      // Faded in 8.8 fixed point from the destination toward the source, rounded down.
      {"alpha multiplier halves an opaque source", 0xFF804020, 0xFFFFFFFF, half, 0xFFBF9F8F},
      {"a multiplier of 0.15 is 38/256", 0xFF0000FF, 0xFFFFFFFF, fifteen, 0xFFD9D9FF},
      {"a multiplier of 0.3 is 76/256, cut not rounded", 0xFF0000FF, 0xFFFFFFFF, thirty, 0xFFB3B3FF},
      {"an offset goes through the full transform", 0xFF000000, 0xFF0000FF, redOffset, 0xFFFF0000},
      {"no alpha left draws nothing", 0xFF804020, 0xFF0000FF, gone, 0xFF0000FF},
  };
  for (const Case& c : cases) EXPECT_EQ(blendOne(c.source, c.target, c.color), c.expected) << c.what;
}

TEST(PixelBlendTest, TransformPixelWorksOnStraightColour) {
  movie::ColorTransform doubleRed;
  doubleRed.redMultiplier = 2;
  movie::ColorTransform halfAlpha;
  halfAlpha.alphaMultiplier = 0.5;
  struct Case {
    uint32_t pixel;
    movie::ColorTransform color;
    uint32_t expected;
  } cases[] = {
      // 0x40 at half alpha is straight 127.5: doubled it clamps to 255, premultiplied 0x80.
      {0x80400000, doubleRed, 0x80800000}, {0xFF7F0000, doubleRed, 0xFFFE0000}, {0xFFFF8000, halfAlpha, 0x80804000},
      {0x00000000, doubleRed, 0x00000000}, {0x80402010, {}, 0x80402010},
  };
  for (const Case& c : cases) EXPECT_EQ(transformPixel(c.pixel, c.color), c.expected) << std::hex << c.pixel;
}

TEST(PixelBlendTest, OnlyPixelsInsideTheClipAndTheTargetChange) {
  std::vector<uint32_t> target(9, 0);
  const uint32_t source[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  PixelPlane plane(target.data(), 3, 3);
  plane.right = 2, plane.bottom = 2;
  blendPixels(plane, source, 2, 2, 1, 1, {});
  EXPECT_EQ(target, (std::vector<uint32_t>{0, 0, 0, 0, 0xFF000001, 0, 0, 0, 0}));

  // A source hanging off the top-left corner.
  std::vector<uint32_t> corner(4, 0);
  blendPixels(PixelPlane(corner.data(), 2, 2), source, 2, 2, -1, -1, {});
  EXPECT_EQ(corner, (std::vector<uint32_t>{0xFF000004, 0, 0, 0}));
}

TEST(PixelBlendTest, MaskScalesByItsAlpha) {
  std::vector<uint32_t> layer{0xFF000000, 0xFF204080, 0x80808080};
  const uint32_t mask[3] = {0x80000000, 0xFF000000, 0x00FFFFFF};
  applyMask(PixelPlane(layer.data(), 3, 1), mask);
  EXPECT_EQ(layer, (std::vector<uint32_t>{0x80000000, 0xFF204080, 0x00000000}));
}

}  // namespace
}  // namespace nlx::render
