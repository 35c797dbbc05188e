// Colour transforms with multiply and add terms, read back from the screen: a red square
// takes the tint its placement (and its parent's) gives it, whether it is filled with a
// colour or a bitmap or drawn as an outline.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/shape_tags.h"

namespace nlx::flash::test {
namespace {

// 2 x 2 opaque red pixels.
swf::Tag redBitmap(uint16_t id) {
  std::vector<uint8_t> argb;
  for (int i = 0; i < 4; ++i) argb.insert(argb.end(), {255, 255, 0, 0});
  return losslessBitmapTag(id, 2, 2, argb);
}

// The square (20, 20) to (80, 80) px, filled or outlined with a 20 px red line.
swf::Tag square(uint16_t id, const swf::FillStyle* fill) {
  swf::DefineShape s;
  s.version = 3;
  s.id = id;
  s.bounds = swf::Rect{0, 1600, 0, 1600};
  swf::ShapeRecord start;
  start.moveX = 400, start.moveY = 400;
  if (fill) {
    s.shape.fillStyles.push_back(*fill);
    start.fillStyle1 = 1;
  } else {
    swf::LineStyle line;
    line.width = 400;
    line.color = swf::Rgba{255, 0, 0, 255};
    s.shape.lineStyles.push_back(line);
    start.lineStyle = 1;
  }
  s.shape.records.push_back(start);
  for (auto [dx, dy] : {std::pair{800, 0}, {0, 800}, {-800, 0}, {0, -800}}) {
    swf::ShapeRecord e;
    e.kind = swf::ShapeRecord::Kind::StraightEdge;
    e.dx = dx, e.dy = dy;
    s.shape.records.push_back(e);
  }
  return swf::makeDefineShape(s);
}

swf::PlaceObject placing(uint16_t depth, uint16_t id, std::optional<swf::ColorTransform> transform) {
  swf::PlaceObject p;
  p.version = 2;
  p.depth = depth;
  p.characterId = id;
  p.matrix = swf::Matrix{};
  p.colorTransform = transform;
  return p;
}

enum class Art { Fill, Bitmap, Outline };

// A blue 100 x 100 stage with the square placed at depth 1; `parent` puts it inside a
// clip carrying that transform.
std::vector<uint8_t> tintedMovie(Art art, const swf::ColorTransform& own, std::optional<swf::ColorTransform> parent) {
  swf::FillStyle fill;
  fill.color = swf::Rgba{255, 0, 0, 255};
  if (art == Art::Bitmap) {
    fill.type = swf::FillStyle::kClippedBitmap;
    fill.bitmapId = 1;
    fill.matrix.scaleX = fill.matrix.scaleY = 800;  // 2 bitmap pixels over 60 px
    fill.matrix.translateX = fill.matrix.translateY = 400;
  }
  std::vector<swf::Tag> tags = {swf::makeSetBackgroundColor(swf::Rgba{0, 0, 255, 255}), redBitmap(1),
                                square(2, art == Art::Outline ? nullptr : &fill)};
  if (parent) {
    swf::DefineSprite holder;
    holder.id = 3;
    holder.frameCount = 1;
    holder.tags = {swf::makePlaceObject(placing(1, 2, own), 8), swf::makeShowFrame()};
    tags.push_back(swf::makeDefineSprite(holder));
    tags.push_back(swf::makePlaceObject(placing(1, 3, parent), 8));
  } else {
    tags.push_back(swf::makePlaceObject(placing(1, 2, own), 8));
  }
  return movieFromTags(tags, 100, 100);
}

TEST(ColorTransformTest, RedSquareTakesItsTint) {
  ASSERT_TRUE(loadControlCode());
  const swf::ColorTransform halfRedFullGreen{128, 256, 256, 256, 0, 255, 0, 0};
  struct Case {
    const char* name;
    Art art;
    swf::ColorTransform own;
    std::optional<swf::ColorTransform> parent;
    int probeX, probeY;
    COLORREF want;
  } cases[] = {
      {"fill, multiply and add", Art::Fill, halfRedFullGreen, std::nullopt, 50, 50, RGB(128, 255, 0)},
      {"fill, negative add", Art::Fill, {256, 256, 256, 256, -255, 0, 255, 0}, std::nullopt, 50, 50, RGB(0, 0, 255)},
      {"bitmap fill", Art::Bitmap, halfRedFullGreen, std::nullopt, 50, 50, RGB(128, 255, 0)},
      {"outline", Art::Outline, halfRedFullGreen, std::nullopt, 20, 50, RGB(128, 255, 0)},
      // The child's transform first (green added), then its parent's (red halved).
      {"inside a tinted clip",
       Art::Fill,
       {256, 256, 256, 256, 0, 255, 0, 0},
       swf::ColorTransform{128, 256, 256, 256, 0, 0, 0, 0},
       50,
       50,
       RGB(128, 255, 0)},
      // Alpha from the add term alone: half red over the blue stage.
      {"alpha add", Art::Fill, {256, 256, 256, 0, 0, 0, 0, 128}, std::nullopt, 50, 50, RGB(128, 0, 127)},
      {"untouched", Art::Fill, {}, std::nullopt, 50, 50, RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    HostWindow form(140, 140, 100, 100);
    ASSERT_NE(form.createControl(), nullptr);
    std::vector<uint8_t> movie = tintedMovie(c.art, c.own, c.parent);
    form.load(movie.data(), movie.size());
    UpdateWindow(form.window());
    pump(120);
    EXPECT_TRUE(closeTo(screenPixel(140 + c.probeX, 140 + c.probeY), c.want, 12)) << c.name;
    // Outside the square the stage stays blue.
    EXPECT_TRUE(closeTo(screenPixel(140 + 5, 140 + 5), RGB(0, 0, 255), 12)) << c.name;
  }
}

}  // namespace
}  // namespace nlx::flash::test
