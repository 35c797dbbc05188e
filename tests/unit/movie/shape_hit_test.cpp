// Point tests against shape records: the even-odd and non-zero fill rules, edges with the
// same fill on both sides, curves, strokes, and morph shapes between their two poses.
#include <gtest/gtest.h>

#include "shape_hit.h"

namespace nlx::movie {
namespace {

using K = swf::ShapeRecord::Kind;

swf::ShapeRecord moveTo(int x, int y, uint32_t fill0, uint32_t fill1, uint32_t line = 0) {
  swf::ShapeRecord r;
  r.moveX = x;
  r.moveY = y;
  r.fillStyle0 = fill0;
  r.fillStyle1 = fill1;
  r.lineStyle = line;
  return r;
}
swf::ShapeRecord line(int dx, int dy) {
  swf::ShapeRecord r;
  r.kind = K::StraightEdge;
  r.dx = dx;
  r.dy = dy;
  return r;
}
// A square of side `s` at (x, y), clockwise.
void square(std::vector<swf::ShapeRecord>& out, int x, int y, int s, uint32_t fill0, uint32_t fill1) {
  out.push_back(moveTo(x, y, fill0, fill1));
  for (auto [dx, dy] : {std::pair{s, 0}, std::pair{0, s}, std::pair{-s, 0}, std::pair{0, -s}})
    out.push_back(line(dx, dy));
}

swf::Shape withStyles(std::vector<swf::ShapeRecord> records) {
  swf::Shape s;
  s.fillStyles.resize(2);
  s.lineStyles.resize(1);
  s.lineStyles[0].width = 40;
  s.records = std::move(records);
  return s;
}

TEST(ShapeHit, FillRulesSharedEdgesCurvesAndStrokes) {
  // Two squares drawn the same way round, the second inside the first: a hole under
  // even-odd, filled under non-zero.
  std::vector<swf::ShapeRecord> nested;
  square(nested, 0, 0, 1000, 0, 1);
  square(nested, 250, 250, 500, 0, 1);
  // One square split by an edge with fill 1 on both sides: it bounds nothing.
  std::vector<swf::ShapeRecord> split;
  square(split, 0, 0, 1000, 0, 1);
  split.push_back(moveTo(500, 0, 1, 1));
  split.push_back(line(0, 1000));
  // A curve bulging right from (0,0) to (0,1000) and closed by a straight edge back.
  std::vector<swf::ShapeRecord> bulge{moveTo(0, 0, 0, 1)};
  swf::ShapeRecord curve;
  curve.kind = K::CurvedEdge;
  curve.dx = 1000;
  curve.dy = 500;
  curve.anchorDx = -1000;
  curve.anchorDy = 500;
  bulge.push_back(curve);
  bulge.push_back(line(0, -1000));
  // A stroke alone: 40 twips wide along y = 0.
  std::vector<swf::ShapeRecord> stroke{moveTo(0, 0, 0, 0, 1), line(1000, 0)};
  struct Case {
    const char* name;
    const std::vector<swf::ShapeRecord>* records;
    bool nonZero;
    double x, y;
    bool hit;
  } cases[] = {
      {"ring", &nested, false, 100, 100, true},
      {"ring's hole", &nested, false, 500, 500, false},
      {"non-zero fills the hole", &nested, true, 500, 500, true},
      {"outside", &nested, true, 1100, 500, false},
      {"split square, left", &split, false, 250, 500, true},
      {"split square, right", &split, false, 750, 500, true},
      {"inside the bulge", &bulge, false, 400, 500, true},
      {"beyond the bulge", &bulge, false, 600, 500, false},
      {"on the stroke", &stroke, false, 500, 15, true},
      {"beside the stroke", &stroke, false, 500, 30, false},
  };
  for (const Case& c : cases) {
    HitOutline o = buildHitOutline(withStyles(*c.records), c.nonZero);
    EXPECT_EQ(outlineContains(o, c.x, c.y), c.hit) << c.name;
  }
}

TEST(ShapeHit, MorphShapeAtItsRatio) {
  // From a 1000 twip square to a 2000 twip one; the end's edges as one curve and straight
  // edges, to pair a straight edge with a curve.
  swf::DefineMorphShape m;
  m.fillStyles.resize(1);
  square(m.startEdges, 0, 0, 1000, 0, 1);
  m.endEdges.push_back(moveTo(0, 0, 0, 0));
  swf::ShapeRecord top;
  top.kind = K::CurvedEdge;
  top.dx = 1000;
  top.anchorDx = 1000;
  m.endEdges.push_back(top);
  for (auto [dx, dy] : {std::pair{0, 2000}, std::pair{-2000, 0}, std::pair{0, -2000}})
    m.endEdges.push_back(line(dx, dy));
  struct Case {
    uint16_t ratio;
    double x, y;
    bool hit;
  } cases[] = {
      {0, 900, 900, true},        {0, 1400, 1400, false},    {32768, 1400, 1400, true},
      {32768, 1600, 1600, false}, {65535, 1900, 1900, true}, {65535, 2100, 100, false},
  };
  for (const Case& c : cases) {
    swf::Shape s;
    s.fillStyles.resize(1);
    s.records = morphEdgesAt(m, c.ratio);
    EXPECT_EQ(outlineContains(buildHitOutline(s, false), c.x, c.y), c.hit) << c.ratio << " at " << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace nlx::movie
