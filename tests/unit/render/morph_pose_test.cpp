// Morph shapes taken at the start, halfway and the end.
#include <gtest/gtest.h>

#include <cmath>

#include "render/morph_pose.h"

namespace nlx::render {
namespace {

swf::ShapeRecord moveTo(int32_t x, int32_t y) {
  swf::ShapeRecord r;
  r.moveX = x, r.moveY = y;
  r.fillStyle1 = 1;
  r.lineStyle = 1;
  return r;
}
swf::ShapeRecord straight(int32_t dx, int32_t dy) {
  swf::ShapeRecord r;
  r.kind = swf::ShapeRecord::Kind::StraightEdge;
  r.dx = dx, r.dy = dy;
  return r;
}
swf::ShapeRecord curved(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
  swf::ShapeRecord r;
  r.kind = swf::ShapeRecord::Kind::CurvedEdge;
  r.dx = cx, r.dy = cy, r.anchorDx = ax, r.anchorDy = ay;
  return r;
}

// Black to a half-transparent orange, a 20-twip line to 60, and a straight right edge
// that bends into a curve.
swf::DefineMorphShape sampleMorph() {
  swf::DefineMorphShape m;
  m.startBounds = swf::Rect{0, 100, 0, 100};
  m.endBounds = swf::Rect{0, 300, 20, 220};
  swf::MorphFillStyle fill;
  fill.start.color = swf::Rgba{0, 0, 0, 255};
  fill.end.color = swf::Rgba{200, 100, 50, 55};
  m.fillStyles.push_back(fill);
  swf::MorphLineStyle line;
  line.start.width = 20;
  line.end.width = 60;
  m.lineStyles.push_back(line);
  m.startEdges = {moveTo(0, 0), straight(100, 0), straight(0, 100)};
  m.endEdges = {moveTo(20, 40), straight(300, 0), curved(50, 50, -50, 50)};
  return m;
}

TEST(MorphPoseTest, StylesEdgesAndBoundsAtStartMiddleAndEnd) {
  struct Case {
    double t;
    swf::Rect bounds;
    swf::Rgba color;
    uint16_t width;
    int32_t moveX, moveY, firstDx;
    int32_t curveCx, curveCy, curveAx, curveAy;
  } cases[] = {
      // A straight edge meeting a curve becomes a curve even at the start, its control
      // point halfway along, so it still draws straight.
      {0, {0, 100, 0, 100}, {0, 0, 0, 255}, 20, 0, 0, 100, 0, 50, 0, 50},
      {0.5, {0, 200, 10, 160}, {100, 50, 25, 155}, 40, 10, 20, 200, 25, 50, -25, 50},
      {1, {0, 300, 20, 220}, {200, 100, 50, 55}, 60, 20, 40, 300, 50, 50, -50, 50},
      // Ratios outside 0..1 (and no number at all) are held to the ends.
      {2, {0, 300, 20, 220}, {200, 100, 50, 55}, 60, 20, 40, 300, 50, 50, -50, 50},
      {std::nan(""), {0, 100, 0, 100}, {0, 0, 0, 255}, 20, 0, 0, 100, 0, 50, 0, 50},
  };
  const swf::DefineMorphShape morph = sampleMorph();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    swf::Rect bounds;
    swf::Shape s = morphShapeAt(morph, c.t, bounds);
    EXPECT_EQ(bounds, c.bounds);
    ASSERT_EQ(s.fillStyles.size(), 1u);
    EXPECT_EQ(s.fillStyles[0].color, c.color);
    ASSERT_EQ(s.lineStyles.size(), 1u);
    EXPECT_EQ(s.lineStyles[0].width, c.width);
    ASSERT_EQ(s.records.size(), 3u);
    const swf::ShapeRecord& move = s.records[0];
    EXPECT_EQ(move.kind, swf::ShapeRecord::Kind::StyleChange);
    EXPECT_FALSE(move.hasNewStyles);
    EXPECT_EQ(move.moveX.value_or(-1), c.moveX);
    EXPECT_EQ(move.moveY.value_or(-1), c.moveY);
    EXPECT_EQ(move.fillStyle1.value_or(0), 1u);
    EXPECT_EQ(s.records[1].kind, swf::ShapeRecord::Kind::StraightEdge);
    EXPECT_EQ(s.records[1].dx, c.firstDx);
    EXPECT_EQ(s.records[1].dy, 0);
    const swf::ShapeRecord& curve = s.records[2];
    EXPECT_EQ(curve.kind, swf::ShapeRecord::Kind::CurvedEdge);
    EXPECT_EQ(curve.dx, c.curveCx);
    EXPECT_EQ(curve.dy, c.curveCy);
    EXPECT_EQ(curve.anchorDx, c.curveAx);
    EXPECT_EQ(curve.anchorDy, c.curveAy);
  }
}

TEST(MorphPoseTest, GradientStopsMoveAndChangeColourTogether) {
  swf::DefineMorphShape m = sampleMorph();
  swf::MorphFillStyle& f = m.fillStyles[0];
  f.start.type = f.end.type = swf::FillStyle::kRadialGradient;
  f.start.gradient.records = {{0, {255, 0, 0, 255}}, {100, {0, 0, 255, 255}}};
  f.end.gradient.records = {{50, {0, 255, 0, 255}}, {255, {0, 0, 0, 0}}};
  f.start.matrix.translateX = 0;
  f.end.matrix.translateX = 1001;
  swf::Rect bounds;
  swf::Shape s = morphShapeAt(m, 0.5, bounds);
  const swf::Gradient& g = s.fillStyles[0].gradient;
  ASSERT_EQ(g.records.size(), 2u);
  EXPECT_EQ(g.records[0].ratio, 25);
  EXPECT_EQ(g.records[0].color, (swf::Rgba{128, 128, 0, 255}));
  EXPECT_EQ(g.records[1].ratio, 178);
  EXPECT_EQ(g.records[1].color, (swf::Rgba{0, 0, 128, 128}));
  EXPECT_EQ(s.fillStyles[0].matrix.translateX, 501);
}

}  // namespace
}  // namespace nlx::render
