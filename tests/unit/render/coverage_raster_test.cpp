// Our own scan conversion: exact coverage of edges between pixels, the fill rules on
// overlapping contours, curves closed to their region, centre sampling without
// antialiasing, and colour blended by coverage.
#include <gtest/gtest.h>

#include <vector>

#include "render/coverage_raster.h"

namespace nlx::render {
namespace {

// A rectangle contour in pixels (20 twips each), clockwise or not.
PathFigure box(double x0, double y0, double x1, double y1, bool reversed = false) {
  auto p = [](double x, double y) { return PathPoint{static_cast<int32_t>(x * 20), static_cast<int32_t>(y * 20)}; };
  std::vector<PathPoint> corners{p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y1)};
  if (reversed) std::swap(corners[1], corners[3]);
  PathFigure f;
  for (size_t i = 0; i < 4; ++i) {
    PathEdge e{corners[i], corners[(i + 1) % 4], corners[(i + 1) % 4], false};
    f.push_back(e);
  }
  return f;
}

const PixelMatrix kTwipsToPixels{0.05, 0, 0, 0.05, 0, 0};

TEST(CoverageRasterTest, EdgesBetweenPixelsCoverTheirShare) {
  // 1.5 .. 3.5 across, 0 .. 1 down, on a 5 x 1 plane.
  std::vector<uint8_t> c = regionCoverage({box(1.5, 0, 3.5, 1)}, kTwipsToPixels, 5, 1, false, 4);
  EXPECT_EQ(c, (std::vector<uint8_t>{0, 128, 255, 128, 0}));
  // Half a pixel down: a row half covered.
  std::vector<uint8_t> v = regionCoverage({box(0, 0.5, 1, 2)}, kTwipsToPixels, 1, 2, false, 4);
  EXPECT_EQ(v, (std::vector<uint8_t>{128, 255}));
}

TEST(CoverageRasterTest, FillRulesOnOverlappingContours) {
  // Two boxes over each other, the same way round: even-odd leaves the overlap empty.
  std::vector<PathFigure> same{box(0, 0, 3, 1), box(1, 0, 2, 1)};
  EXPECT_EQ(regionCoverage(same, kTwipsToPixels, 3, 1, false, 4), (std::vector<uint8_t>{255, 0, 255}));
  EXPECT_EQ(regionCoverage(same, kTwipsToPixels, 3, 1, true, 4), (std::vector<uint8_t>{255, 255, 255}));
  // The inner one the other way round is a hole under either rule.
  std::vector<PathFigure> hole{box(0, 0, 3, 1), box(1, 0, 2, 1, true)};
  EXPECT_EQ(regionCoverage(hole, kTwipsToPixels, 3, 1, true, 4), (std::vector<uint8_t>{255, 0, 255}));
}

TEST(CoverageRasterTest, CentreSamplingAndOpenContoursAndCurves) {
  // Without antialiasing a pixel is in when its centre is: 1.5 .. 3.4 takes pixels 1 and 2.
  EXPECT_EQ(regionCoverage({box(1.5, 0, 3.4, 1)}, kTwipsToPixels, 5, 1, false, 1),
            (std::vector<uint8_t>{0, 255, 255, 0, 0}));
  // An open contour is closed back to its start.
  PathFigure open = box(0, 0, 2, 2);
  open.pop_back();
  std::vector<uint8_t> c = regionCoverage({open}, kTwipsToPixels, 2, 2, false, 4);
  EXPECT_EQ(c[0], 255);
  EXPECT_EQ(c[3], 255);
  // A curve bulging right covers more than its chord.
  PathFigure curved = box(0, 0, 1, 4);
  curved[1] = PathEdge{PathPoint{20, 0}, PathPoint{100, 40}, PathPoint{20, 80}, true};
  std::vector<uint8_t> bulge = regionCoverage({curved}, kTwipsToPixels, 4, 4, false, 4);
  EXPECT_GT(bulge[1 * 4 + 2], 0);  // row 1, column 2
  EXPECT_EQ(bulge[0 * 4 + 3], 0);
}

TEST(CoverageRasterTest, ColourFollowsCoverage) {
  std::vector<uint32_t> pixels{0xFFFFFFFF, 0xFFFFFFFF, 0x00000000};
  const uint8_t coverage[3] = {255, 128, 128};
  fillCoverage(pixels.data(), 3, coverage, 0xFF000000);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF000000, 0xFF7F7F7F, 0x80000000}));
}

}  // namespace
}  // namespace nlx::render
