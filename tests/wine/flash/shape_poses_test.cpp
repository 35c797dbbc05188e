// Shapes in poses beyond scale and rotation, read back from the screen: a mirrored and a
// skewed placement, a morph shape halfway between its two shapes, and a movie loaded into
// level 1 drawn above level 0.
#include <gtest/gtest.h>

#include <fstream>

#include "control_fixture.h"
#include "nlx/flash/served_files.h"
#include "nlx/swf/byte_writer.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_writer.h"
#include "nlx/swf/shape_tags.h"

namespace nlx::flash::test {
namespace {

// Rectangle records (x, y, w, h in px) filled with style `fill`.
void addRect(swf::Shape& shape, uint32_t fill, int x, int y, int w, int h) {
  swf::ShapeRecord start;
  start.fillStyle1 = fill;
  start.moveX = x * 20, start.moveY = y * 20;
  shape.records.push_back(start);
  for (auto [dx, dy] : {std::pair{w * 20, 0}, {0, h * 20}, {-w * 20, 0}, {0, -h * 20}}) {
    swf::ShapeRecord e;
    e.kind = swf::ShapeRecord::Kind::StraightEdge;
    e.dx = dx, e.dy = dy;
    shape.records.push_back(e);
  }
}

// Red on the left (0..20 px), green on the right (20..40 px), 20 px tall.
swf::Tag twoColourShape(uint16_t id) {
  swf::DefineShape s;
  s.version = 3;
  s.id = id;
  s.bounds = swf::Rect{0, 800, 0, 400};
  swf::FillStyle red, green;
  red.color = swf::Rgba{255, 0, 0, 255};
  green.color = swf::Rgba{0, 255, 0, 255};
  s.shape.fillStyles = {red, green};
  addRect(s.shape, 1, 0, 0, 20, 20);
  addRect(s.shape, 2, 20, 0, 20, 20);
  return swf::makeDefineShape(s);
}

swf::Tag placed(uint16_t depth, uint16_t id, const swf::Matrix& m, std::optional<uint16_t> ratio = std::nullopt) {
  swf::PlaceObject p;
  p.version = 2;
  p.depth = depth;
  p.characterId = id;
  p.matrix = m;
  p.ratio = ratio;
  return swf::makePlaceObject(p, 8);
}

// The SHAPE part (bit counts and records) of a one-fill DefineShape of a square.
std::vector<uint8_t> squareEdges(int x, int y, int size) {
  swf::DefineShape s;
  s.version = 1;
  s.id = 1;
  s.bounds = swf::Rect{x * 20, (x + size) * 20, y * 20, (y + size) * 20};
  s.shape.fillStyles.push_back(swf::FillStyle{});
  addRect(s.shape, 1, x, y, size, size);
  swf::Tag tag = swf::makeDefineShape(s);
  swf::ByteWriter rect;
  swf::writeRect(rect, s.bounds);
  // id, bounds, one solid fill (count, type, RGB) and no lines come before the edges.
  size_t header = 2 + rect.take().size() + 1 + 1 + 3 + 1;
  return std::vector<uint8_t>(tag.body.begin() + static_cast<std::ptrdiff_t>(header), tag.body.end());
}

// A morph from a red 20 px square at (10, 10) to a blue one at (60, 10).
swf::Tag morphTag(uint16_t id) {
  std::vector<uint8_t> start = squareEdges(10, 10, 20), end = squareEdges(60, 10, 20);
  swf::ByteWriter out;
  out.u16(id);
  swf::writeRect(out, swf::Rect{200, 600, 200, 600});
  swf::writeRect(out, swf::Rect{1200, 1600, 200, 600});
  swf::ByteWriter styles;
  styles.u8(1);  // one fill: solid, start and end colours
  styles.u8(0);
  for (uint8_t b : {255, 0, 0, 255, 0, 0, 255, 255}) styles.u8(b);
  styles.u8(0);  // no lines
  std::vector<uint8_t> styleBytes = styles.take();
  out.u32(static_cast<uint32_t>(styleBytes.size() + start.size()));  // offset of the end edges
  out.bytes(styleBytes);
  out.bytes(start);
  out.bytes(end);
  swf::Tag tag;
  tag.code = static_cast<uint16_t>(swf::TagCode::DefineMorphShape);
  tag.body = out.take();
  return tag;
}

struct Probe {
  int x, y;
  COLORREF want;
};

class ShapePosesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(loadControlCode()); }
  void show(const std::vector<uint8_t>& movie) {
    form_ = std::make_unique<HostWindow>(200, 200, 100, 60);
    ASSERT_NE(form_->createControl(), nullptr);
    form_->load(movie.data(), movie.size());
    UpdateWindow(form_->window());
    pump(150);
  }
  void expect(const std::vector<Probe>& probes, const char* what) {
    ScreenGrab shot(200, 200, 100, 60);
    for (const Probe& p : probes)
      EXPECT_TRUE(closeTo(shot.at(p.x, p.y), p.want, 16)) << what << " at " << p.x << "," << p.y;
  }
  std::unique_ptr<HostWindow> form_;
};

TEST_F(ShapePosesTest, MirroredAndSkewedPlacementsLandWhereTheirMatricesSay) {
  const swf::Tag background = swf::makeSetBackgroundColor(swf::Rgba{255, 255, 255, 255});
  struct Case {
    const char* name;
    swf::Matrix matrix;
    std::vector<Probe> probes;
  } cases[] = {
      // Mirrored about x = 60 px: green now on the left (20..40), red on the right (40..60).
      {"mirrored", swf::Matrix{-1, 1, 0, 0, 1200, 200}, {{30, 20, RGB(0, 255, 0)}, {50, 20, RGB(255, 0, 0)}}},
      // x' = x + y: the bottom row starts 20 px further right than the top row.
      {"skewed",
       swf::Matrix{1, 1, 0, 1, 200, 200},
       {{15, 12, RGB(255, 0, 0)}, {15, 28, RGB(255, 255, 255)}, {45, 28, RGB(255, 0, 0)}, {65, 28, RGB(0, 255, 0)}}},
  };
  for (const Case& c : cases) {
    show(movieFromTags({background, twoColourShape(1), placed(1, 1, c.matrix)}, 100, 60));
    expect(c.probes, c.name);
    form_.reset();
  }
}

TEST_F(ShapePosesTest, MorphShapeDrawsAtItsRatio) {
  const swf::Tag background = swf::makeSetBackgroundColor(swf::Rgba{255, 255, 255, 255});
  struct Case {
    uint16_t ratio;
    std::vector<Probe> probes;
  } cases[] = {
      {0, {{20, 20, RGB(255, 0, 0)}, {70, 20, RGB(255, 255, 255)}}},
      {65535, {{20, 20, RGB(255, 255, 255)}, {70, 20, RGB(0, 0, 255)}}},
      // Halfway: the square at 35..55 px, its colour halfway from red to blue.
      {32768, {{45, 20, RGB(128, 0, 128)}, {20, 20, RGB(255, 255, 255)}, {70, 20, RGB(255, 255, 255)}}},
  };
  for (const Case& c : cases) {
    show(movieFromTags({background, morphTag(1), placed(1, 1, swf::Matrix{}, c.ratio)}, 100, 60));
    expect(c.probes, ("ratio " + std::to_string(c.ratio)).c_str());
    form_.reset();
  }
}

TEST_F(ShapePosesTest, LevelOneIsDrawnAboveLevelZero) {
  std::vector<uint8_t> upper = compileMovie(R"(#movie width=100 height=60
#shape box rect width=20 height=20 fill=#FF0000
#place box depth=1 x=40 y=20
stop();
)");
  {
    std::ofstream out("upper-level.swf", std::ios::binary);
    out.write(reinterpret_cast<const char*>(upper.data()), static_cast<std::streamsize>(upper.size()));
  }
  show(compileMovie(R"(#movie width=100 height=60 fps=30 background=#FFFFFF
#shape wide rect width=100 height=20 fill=#00FF00
#place wide depth=1 x=0 y=20
stop();
)"));
  form_->control().registerResourceHandler(nullptr);
  ASSERT_TRUE(form_->movie().loadMovieInLevel(1, std::u16string(kServedFilePrefix) + u"upper-level.swf"));
  pump(150);
  UpdateWindow(form_->controlWindow());
  pump(50);
  expect({{50, 30, RGB(255, 0, 0)}, {20, 30, RGB(0, 255, 0)}, {50, 10, RGB(255, 255, 255)}}, "levels");
  form_.reset();
  DeleteFileW(L"upper-level.swf");
}

}  // namespace
}  // namespace nlx::flash::test
