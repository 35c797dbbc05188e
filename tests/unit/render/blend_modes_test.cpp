// Blend modes on premultiplied pixels: each mode's mixing of a source with what lies
// below, alpha and erase cutting into the layer below, and whole layers composited
// through a colour transform inside the clip rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "render/blend_modes.h"

namespace nlx::render {
namespace {

TEST(BlendModesTest, EachModeMixesSourceAndDestination) {
  struct Case {
    const char* what;
    BlendMode mode;
    uint32_t source, destination, expected;
  } cases[] = {
      {"normal covers", BlendMode::Normal, 0xFF204060, 0xFFFFFFFF, 0xFF204060},
      {"layer covers like normal", BlendMode::Layer, 0x80400000, 0xFF000000, 0xFF400000},
      {"multiply darkens", BlendMode::Multiply, 0xFF808080, 0xFF80FF00, 0xFF408000},
      {"screen lightens", BlendMode::Screen, 0xFF808080, 0xFF80FF00, 0xFFC0FF80},
      {"lighten keeps the larger", BlendMode::Lighten, 0xFF20A040, 0xFF802010, 0xFF80A040},
      {"darken keeps the smaller", BlendMode::Darken, 0xFF20A040, 0xFF802010, 0xFF202010},
      {"difference", BlendMode::Difference, 0xFFFF0080, 0xFF00FF80, 0xFFFFFF00},
      {"add clamps", BlendMode::Add, 0xFFA0A010, 0xFFA01010, 0xFFFFB020},
      {"subtract takes the source away", BlendMode::Subtract, 0xFF2010FF, 0xFF808080, 0xFF607000},
      {"invert turns the destination over", BlendMode::Invert, 0xFF123456, 0xFF00FF80, 0xFFFF007F},
      {"overlay by the destination", BlendMode::Overlay, 0xFFFFFFFF, 0xFF40C000, 0xFF80FF00},
      {"hard light by the source", BlendMode::HardLight, 0xFF000000, 0xFF40C0FF, 0xFF000000},
      {"half a source of multiply", BlendMode::Multiply, 0x80000000, 0xFFFFFFFF, 0xFF7F7F7F},
      {"alpha keeps the destination by the source's alpha", BlendMode::Alpha, 0x80000000, 0xFF804020, 0x80402010},
      {"erase takes the source's alpha away", BlendMode::Erase, 0xC0C0C0C0, 0xFF804020, 0x3F201008},
      {"an empty source changes nothing", BlendMode::Erase, 0x00000000, 0xFF804020, 0xFF804020},
      {"over nothing the source shows", BlendMode::Difference, 0xFF336699, 0x00000000, 0xFF336699},
  };
  for (const Case& c : cases)
    EXPECT_EQ(blendPixel(c.source, c.destination, c.mode), c.expected)
        << c.what << std::hex << " got " << blendPixel(c.source, c.destination, c.mode);
}

TEST(BlendModesTest, NumbersNameModesAndUnknownOnesAreNormal) {
  EXPECT_EQ(blendModeOf(0), BlendMode::Normal);
  EXPECT_EQ(blendModeOf(1), BlendMode::Normal);
  EXPECT_EQ(blendModeOf(7), BlendMode::Difference);
  EXPECT_EQ(blendModeOf(14), BlendMode::HardLight);
  EXPECT_EQ(blendModeOf(15), BlendMode::Normal);
  EXPECT_TRUE(needsEnclosingLayer(BlendMode::Erase));
  EXPECT_FALSE(needsEnclosingLayer(BlendMode::Layer));
}

TEST(BlendModesTest, LayerGoesThroughItsColourInsideTheClipOnly) {
  std::vector<uint32_t> target(4, 0xFFFFFFFF);
  const uint32_t layer[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
  PixelPlane plane(target.data(), 2, 2);
  plane.left = 1;  // the left column is outside the area drawn again
  movie::ColorTransform red;
  red.redOffset = 255;
  compositeLayer(plane, layer, BlendMode::Difference, red);
  // |red - white| is cyan.
  EXPECT_EQ(target, (std::vector<uint32_t>{0xFFFFFFFF, 0xFF00FFFF, 0xFFFFFFFF, 0xFF00FFFF}));
}

}  // namespace
}  // namespace nlx::render
