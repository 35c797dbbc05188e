// What the display snapshot tells a renderer beyond placement: colour transforms joined
// down the clip tree, timeline masks with the depth they reach, setMask targets and morph
// ratios.
#include <gtest/gtest.h>

#include <cmath>

#include "lexer.h"
#include "movie_builder.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/movie_writer.h"
#include "nlx/swf/shape_tags.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

swf::Tag squareShape(uint16_t id) {
  swf::DefineShape s;
  s.version = 3;
  s.id = id;
  s.bounds = swf::Rect{0, 200, 0, 200};
  s.shape.fillStyles.push_back(swf::FillStyle{});
  swf::ShapeRecord start;
  start.fillStyle1 = 1;
  start.moveX = 0, start.moveY = 0;
  s.shape.records.push_back(start);
  for (auto [dx, dy] : {std::pair{200, 0}, {0, 200}, {-200, 0}, {0, -200}}) {
    swf::ShapeRecord e;
    e.kind = swf::ShapeRecord::Kind::StraightEdge;
    e.dx = dx, e.dy = dy;
    s.shape.records.push_back(e);
  }
  return swf::makeDefineShape(s);
}

swf::PlaceObject place(uint16_t depth, uint16_t id) {
  swf::PlaceObject p;
  p.version = 2;
  p.depth = depth;
  p.characterId = id;
  p.matrix = swf::Matrix{};
  return p;
}

// Root: sprite 10 (tinted) holding shape 1 (tinted again), a mask at depth 3 reaching
// depth 5, and a shape placed with a morph ratio.
std::vector<uint8_t> placedMovie() {
  swf::PlaceObject inner = place(1, 1);
  inner.colorTransform = swf::ColorTransform{128, 256, 256, 256, 10, 0, 0, 0};
  swf::DefineSprite sprite;
  sprite.id = 10;
  sprite.frameCount = 1;
  sprite.tags = {swf::makePlaceObject(inner, 8), swf::makeShowFrame()};
  swf::PlaceObject outer = place(1, 10);
  outer.colorTransform = swf::ColorTransform{128, 256, 256, 128, 20, 0, 0, -16};
  swf::PlaceObject mask = place(3, 1);
  mask.clipDepth = 5;
  swf::PlaceObject morph = place(4, 1);
  morph.ratio = 32768;
  std::vector<swf::Tag> tags = {squareShape(1), swf::makeDefineSprite(sprite), swf::makePlaceObject(outer, 8),
                                swf::makePlaceObject(mask, 8), swf::makePlaceObject(morph, 8), swf::makeShowFrame()};
  swf::Header header;
  header.version = 8;
  header.frameRect = swf::Rect{0, 2000, 0, 2000};
  header.frameRate88 = 12 * 256;
  header.frameCount = 1;
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(swf::writeMovie(header, tags, file, error)) << error;
  return file;
}

const DisplayItem* find(const std::vector<DisplayItem>& items, const std::u16string& path) {
  for (const auto& it : items)
    if (it.path == path) return &it;
  return nullptr;
}

TEST(DisplaySnapshot, PlacedColourTransformsJoinDownTheTreeAndMasksKeepTheirReach) {
  Player player;
  ASSERT_TRUE(player.load(placedMovie(), u"file:///t.swf"));
  player.advanceFrame();
  std::vector<DisplayItem> items = player.snapshot();
  ASSERT_EQ(items.size(), 4u);
  const DisplayItem &sprite = items[0], &inner = items[1], &mask = items[2], &morph = items[3];
  EXPECT_DOUBLE_EQ(sprite.color.redMultiplier, 0.5);
  EXPECT_DOUBLE_EQ(sprite.color.redOffset, 20);
  EXPECT_DOUBLE_EQ(sprite.color.alphaMultiplier, 0.5);
  EXPECT_DOUBLE_EQ(sprite.color.alphaOffset, -16);
  // The child's own transform first, then its parent's: red * 0.25 + 10 * 0.5 + 20.
  EXPECT_DOUBLE_EQ(inner.color.redMultiplier, 0.25);
  EXPECT_DOUBLE_EQ(inner.color.redOffset, 25);
  EXPECT_DOUBLE_EQ(inner.color.alphaMultiplier, 0.5);
  EXPECT_DOUBLE_EQ(inner.color.alphaOffset, -16);
  EXPECT_FALSE(sprite.isMask);
  EXPECT_TRUE(mask.isMask);
  EXPECT_EQ(mask.depth, 3 - 16384);
  EXPECT_EQ(mask.clipDepth, 5 - 16384);
  EXPECT_EQ(morph.ratio, 32768);
  EXPECT_TRUE(morph.color.identity());
}

TEST(DisplaySnapshot, PlacementMatricesKeepTheirSkew) {
  struct Case {
    const char* name;
    swf::Matrix matrix;
    double xscale, yscale, rotation, skew;
  } cases[] = {
      {"plain", swf::Matrix{2, 0.5, 0, 0, 0, 0}, 200, 50, 0, 0},
      {"mirrored", swf::Matrix{-1, 1, 0, 0, 0, 0}, 100, 100, 180, -180 + 360},
      {"skewed along x", swf::Matrix{1, 1, 0, -1, 0, 0}, 100, std::sqrt(2.0) * 100, 0, 45},
      {"rotated", swf::Matrix{0, 0, 1, -1, 0, 0}, 100, 100, 90, 0},
  };
  for (const Case& c : cases) {
    swf::PlaceObject p = place(1, 1);
    p.matrix = c.matrix;
    std::vector<swf::Tag> tags = {squareShape(1), swf::makePlaceObject(p, 8), swf::makeShowFrame()};
    swf::Header header;
    header.version = 8;
    header.frameRect = swf::Rect{0, 2000, 0, 2000};
    header.frameRate88 = 12 * 256;
    header.frameCount = 1;
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(swf::writeMovie(header, tags, file, error)) << error;
    Player player;
    ASSERT_TRUE(player.load(file, u"file:///t.swf"));
    std::vector<DisplayItem> items = player.snapshot();
    ASSERT_EQ(items.size(), 1u) << c.name;
    EXPECT_NEAR(items[0].xscale, c.xscale, 1e-6) << c.name;
    EXPECT_NEAR(items[0].yscale, c.yscale, 1e-6) << c.name;
    EXPECT_NEAR(items[0].rotation, c.rotation, 1e-6) << c.name;
    EXPECT_NEAR(items[0].skew, c.skew, 1e-6) << c.name;
  }
}

std::vector<DisplayItem> snapshotOf(const std::string& script) {
  std::vector<asc::Token> tokens = asc::tokenizeText("#movie version=8\n" + script, "snapshot_test.as");
  std::vector<uint8_t> movie = asc::buildMovie(asc::parseProgram(tokens), asc::MovieOverrides{});
  Player player;
  EXPECT_TRUE(player.load(movie, u"file:///t.swf"));
  player.advanceFrame();
  return player.snapshot();
}

TEST(DisplaySnapshot, SetMaskNamesItsMaskUntilTakenAway) {
  struct Case {
    const char* call;
    std::u16string maskPath;
  } cases[] = {
      {"a.setMask(m);", u"_level0.m"},
      {"a.setMask(\"_root.m\");", u"_level0.m"},
      {"a.setMask(m); a.setMask(null);", u""},
      {"a.setMask(m); a.setMask();", u""},
      {"a.setMask(a);", u""},
      {"a.setMask(\"nowhere\");", u""},
      {"a.setMask(m); m.removeMovieClip();", u""},
  };
  for (const Case& c : cases) {
    auto items = snapshotOf(std::string("createEmptyMovieClip(\"a\", 1); createEmptyMovieClip(\"m\", 2);\n") + c.call);
    const DisplayItem* a = find(items, u"_level0.a");
    ASSERT_NE(a, nullptr) << c.call;
    EXPECT_EQ(a->maskPath, c.maskPath) << c.call;
  }
}

TEST(DisplaySnapshot, AlphaOfParentsAndLevelMultiplies) {
  auto items = snapshotOf("_root._alpha = 50; createEmptyMovieClip(\"a\", 1); a._alpha = 50;"
                          "a.createEmptyMovieClip(\"b\", 1);");
  const DisplayItem* b = find(items, u"_level0.a.b");
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(b->color.alphaMultiplier, 0.25);
}

}  // namespace
}  // namespace nlx::movie
