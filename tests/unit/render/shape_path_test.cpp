// Shape records into paths: each fill's edges joined into closed contours running the
// same way, whichever side of the edge the fill lay on, and lines into runs.
#include <gtest/gtest.h>

#include "render/shape_path.h"

namespace nlx::render {
namespace {

swf::ShapeRecord styles(std::optional<uint32_t> fill0, std::optional<uint32_t> fill1, std::optional<int32_t> moveX = {},
                        std::optional<int32_t> moveY = {}) {
  swf::ShapeRecord r;
  r.fillStyle0 = fill0, r.fillStyle1 = fill1;
  r.moveX = moveX, r.moveY = moveY;
  return r;
}
swf::ShapeRecord line(int32_t dx, int32_t dy) {
  swf::ShapeRecord r;
  r.kind = swf::ShapeRecord::Kind::StraightEdge;
  r.dx = dx, r.dy = dy;
  return r;
}
swf::FillStyle solid(uint8_t r, uint8_t g, uint8_t b) {
  swf::FillStyle f;
  f.color = swf::Rgba{r, g, b, 255};
  return f;
}
// The points a figure of straight edges passes through, from its first edge's start.
std::vector<PathPoint> corners(const PathFigure& figure) {
  std::vector<PathPoint> points;
  for (const PathEdge& e : figure) {
    EXPECT_FALSE(e.curved);
    points.push_back(e.from);
  }
  return points;
}
using Points = std::vector<PathPoint>;

// Two 100-twip squares side by side, red on the left (fill 1) and blue on the right,
// sharing the edge at x = 100: the red square's fill 1 and the blue square's fill 0.
swf::Shape twoSquares() {
  swf::Shape s;
  s.fillStyles = {solid(255, 0, 0), solid(0, 0, 255)};
  s.lineStyles.push_back(swf::LineStyle{});
  swf::ShapeRecord first = styles(0, 1, 0, 0);
  first.lineStyle = 1;
  s.records = {first,         line(100, 0),  styles(2, std::nullopt), line(0, 100), styles(0, std::nullopt),
               line(-100, 0), line(0, -100), styles(0, 2, 100, 0),    line(100, 0), line(0, 100),
               line(-100, 0)};
  return s;
}

TEST(ShapePathTest, TwoFillStylesBecomeTwoClosedContours) {
  std::vector<StylePath> paths = buildShapePaths(twoSquares());
  ASSERT_EQ(paths.size(), 3u);  // two fills, then the outline

  EXPECT_FALSE(paths[0].stroke);
  EXPECT_EQ(paths[0].fill.color, (swf::Rgba{255, 0, 0, 255}));
  ASSERT_EQ(paths[0].figures.size(), 1u);
  EXPECT_EQ(corners(paths[0].figures[0]), (Points{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));

  // The shared edge was drawn downwards with blue on its left: reversed, it closes the
  // blue contour the same way round as the red one.
  EXPECT_FALSE(paths[1].stroke);
  EXPECT_EQ(paths[1].fill.color, (swf::Rgba{0, 0, 255, 255}));
  ASSERT_EQ(paths[1].figures.size(), 1u);
  EXPECT_EQ(corners(paths[1].figures[0]), (Points{{100, 100}, {100, 0}, {200, 0}, {200, 100}}));

  for (const StylePath& p : {paths[0], paths[1]}) {
    const PathFigure& f = p.figures[0];
    EXPECT_EQ(f.back().to, f.front().from);
    for (size_t i = 1; i < f.size(); ++i) EXPECT_EQ(f[i - 1].to, f[i].from);
  }

  // The outline is two runs: the pen jumped to (100, 0) between the squares.
  EXPECT_TRUE(paths[2].stroke);
  ASSERT_EQ(paths[2].figures.size(), 2u);
  EXPECT_EQ(paths[2].figures[0].size(), 4u);
  EXPECT_EQ(paths[2].figures[1].size(), 3u);
  EXPECT_EQ(paths[2].figures[1].front().from, (PathPoint{100, 0}));
}

TEST(ShapePathTest, ContourEdgesInAnyOrderAreJoinedEndToStart) {
  swf::Shape s;
  s.fillStyles = {solid(0, 255, 0)};
  // A triangle drawn as three separate strokes, out of order.
  s.records = {styles(0, 1, 50, 100), line(-50, -100),    styles(0, 1, 100, 0),
               line(-50, 100),        styles(0, 1, 0, 0), line(100, 0)};
  std::vector<StylePath> paths = buildShapePaths(s);
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].figures.size(), 1u);
  EXPECT_EQ(corners(paths[0].figures[0]), (Points{{50, 100}, {0, 0}, {100, 0}}));
  EXPECT_EQ(paths[0].figures[0].back().to, (PathPoint{50, 100}));
}

TEST(ShapePathTest, CurvesAndNewStyleListsAndMissingStyles) {
  swf::Shape s;
  s.fillStyles = {solid(1, 1, 1)};
  swf::ShapeRecord curve;
  curve.kind = swf::ShapeRecord::Kind::CurvedEdge;
  curve.dx = 50, curve.dy = -50, curve.anchorDx = 50, curve.anchorDy = 50;
  swf::ShapeRecord fresh = styles(std::nullopt, 1, 0, 0);
  fresh.hasNewStyles = true;
  fresh.newFillStyles = {solid(9, 9, 9)};
  s.records = {styles(0, 1, 0, 0), curve, line(-100, 0),
               // Style 3 names no style and draws nothing.
               styles(0, 3, 0, 0), line(10, 10),
               // Style 1 of a new list is another fill than style 1 before it.
               fresh, line(10, 0), line(-10, 0)};
  std::vector<StylePath> paths = buildShapePaths(s);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].fill.color, (swf::Rgba{1, 1, 1, 255}));
  ASSERT_EQ(paths[0].figures.size(), 1u);
  EXPECT_EQ(paths[0].figures[0][0], (PathEdge{{0, 0}, {50, -50}, {100, 0}, true}));
  EXPECT_EQ(paths[1].fill.color, (swf::Rgba{9, 9, 9, 255}));
  EXPECT_EQ(paths[1].figures[0].size(), 2u);
}

}  // namespace
}  // namespace nlx::render
