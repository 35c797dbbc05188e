// Masks, read back from the screen: content under a timeline mask or a setMask mask shows
// only inside the mask's shape, the mask itself is never drawn, and what lies above the
// mask's reach is drawn as usual.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/shape_tags.h"

namespace nlx::flash::test {
namespace {

swf::Tag rect(uint16_t id, int x, int y, int w, int h, swf::Rgba colour) {
  swf::DefineShape s;
  s.version = 3;
  s.id = id;
  s.bounds = swf::Rect{x * 20, (x + w) * 20, y * 20, (y + h) * 20};
  swf::FillStyle fill;
  fill.color = colour;
  s.shape.fillStyles.push_back(fill);
  swf::ShapeRecord start;
  start.fillStyle1 = 1;
  start.moveX = x * 20, start.moveY = y * 20;
  s.shape.records.push_back(start);
  for (auto [dx, dy] : {std::pair{w * 20, 0}, {0, h * 20}, {-w * 20, 0}, {0, -h * 20}}) {
    swf::ShapeRecord e;
    e.kind = swf::ShapeRecord::Kind::StraightEdge;
    e.dx = dx, e.dy = dy;
    s.shape.records.push_back(e);
  }
  return swf::makeDefineShape(s);
}

swf::Tag place(uint16_t depth, uint16_t id, std::optional<uint16_t> clipDepth = std::nullopt) {
  swf::PlaceObject p;
  p.version = 2;
  p.depth = depth;
  p.characterId = id;
  p.matrix = swf::Matrix{};
  p.clipDepth = clipDepth;
  return swf::makePlaceObject(p, 8);
}

struct Probe {
  int x, y;
  COLORREF want;
};

class MaskTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(loadControlCode()); }
  ScreenGrab show(const std::vector<uint8_t>& movie) {
    form_ = std::make_unique<HostWindow>(160, 160, 100, 100);
    EXPECT_NE(form_->host().createControlWindow(form_->window(), false, 0, 0, 0, 0), nullptr);
    form_->host().loadMovieFromMemory(movie.data(), movie.size());
    UpdateWindow(form_->window());
    pump(150);
    return ScreenGrab(160, 160, 100, 100);
  }
  std::unique_ptr<HostWindow> form_;
};

TEST_F(MaskTest, TimelineMaskShowsItsLayersOnlyInsideItsShape) {
  // Depth 1 masks depths 2 and 3 with the square (20, 20) to (80, 80); depth 4 lies above.
  std::vector<swf::Tag> tags = {
      swf::makeSetBackgroundColor(swf::Rgba{255, 255, 255, 255}),
      rect(1, 20, 20, 60, 60, swf::Rgba{0, 255, 0, 255}),   // the mask, green
      rect(2, 0, 0, 100, 50, swf::Rgba{255, 0, 0, 255}),    // red top half
      rect(3, 0, 50, 100, 50, swf::Rgba{255, 0, 255, 255}), // magenta bottom half
      rect(4, 0, 90, 10, 10, swf::Rgba{0, 0, 255, 255}),    // blue corner, not masked
      place(1, 1, 3), place(2, 2), place(3, 3), place(4, 4)};
  ScreenGrab shot = show(movieFromTags(tags, 100, 100));
  const Probe probes[] = {
      {50, 30, RGB(255, 0, 0)},   {50, 70, RGB(255, 0, 255)}, {10, 30, RGB(255, 255, 255)},
      {90, 70, RGB(255, 255, 255)}, {50, 10, RGB(255, 255, 255)}, {5, 95, RGB(0, 0, 255)},
  };
  for (const Probe& p : probes) EXPECT_TRUE(closeTo(shot.at(p.x, p.y), p.want, 12)) << p.x << "," << p.y;
  EXPECT_EQ(shot.count(0, 0, 100, 100, inkOf(RGB(0, 255, 0), 40)), 0);
}

TEST_F(MaskTest, SetMaskShowsTheClipOnlyInsideItsMask) {
  const std::string shapes = R"(#movie width=100 height=100 fps=30 background=#FFFFFF
#shape full rect width=100 height=100 fill=#FF0000
#shape disc ellipse width=40 height=40 fill=#00FF00
#sprite Content
#place full depth=1
#endsprite
#sprite Disc
#place disc depth=1
#endsprite
#place Content depth=1 name=content
#place Disc depth=2 name=m x=30 y=30
)";
  struct Case {
    const char* script;
    std::vector<Probe> probes;
    bool maskShows;
  } cases[] = {
      {"content.setMask(m);", {{50, 50, RGB(255, 0, 0)}, {5, 5, RGB(255, 255, 255)}, {95, 95, RGB(255, 255, 255)}},
       false},
      {"content.setMask(m); content.setMask(null);", {{5, 5, RGB(255, 0, 0)}, {50, 50, RGB(0, 255, 0)}}, true},
      // A moved mask takes the visible part with it.
      {"content.setMask(m); m._x = 0; m._y = 0;", {{20, 20, RGB(255, 0, 0)}, {60, 60, RGB(255, 255, 255)}}, false},
  };
  for (const Case& c : cases) {
    ScreenGrab shot = show(compileMovie(shapes + c.script + "\nstop();\n"));
    for (const Probe& p : c.probes)
      EXPECT_TRUE(closeTo(shot.at(p.x, p.y), p.want, 12)) << c.script << " at " << p.x << "," << p.y;
    EXPECT_EQ(shot.count(0, 0, 100, 100, inkOf(RGB(0, 255, 0), 40)) > 0, c.maskShows) << c.script;
    form_.reset();
  }
}

}  // namespace
}  // namespace nlx::flash::test
