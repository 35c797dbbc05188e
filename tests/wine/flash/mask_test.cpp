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

struct Probe {
  int x, y;
  COLORREF want;
};

class MaskTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(loadControlCode()); }
  ScreenGrab show(const std::vector<uint8_t>& movie) {
    form_ = showMovie(movie, 160, 160, 100, 100);
    return ScreenGrab(160, 160, 100, 100);
  }
  std::unique_ptr<HostWindow> form_;
};

TEST_F(MaskTest, TimelineMaskShowsItsLayersOnlyInsideItsShape) {
  // Depth 1 masks depths 2 and 3 with the square (20, 20) to (80, 80); depth 4 lies above.
  std::vector<swf::Tag> tags = {swf::makeSetBackgroundColor(swf::Rgba{255, 255, 255, 255}),
                                rectangleShape(1, 20, 20, 60, 60, swf::Rgba{0, 255, 0, 255}),    // the mask, green
                                rectangleShape(2, 0, 0, 100, 50, swf::Rgba{255, 0, 0, 255}),     // red top half
                                rectangleShape(3, 0, 50, 100, 50, swf::Rgba{255, 0, 255, 255}),  // magenta bottom half
                                rectangleShape(4, 0, 90, 10, 10, swf::Rgba{0, 0, 255, 255}),  // blue corner, not masked
                                placeObject(1, 1, 0, 3),
                                placeObject(2, 2),
                                placeObject(3, 3),
                                placeObject(4, 4)};
  ScreenGrab shot = show(movieFromTags(tags, 100, 100));
  const Probe probes[] = {
      {50, 30, RGB(255, 0, 0)},     {50, 70, RGB(255, 0, 255)},   {10, 30, RGB(255, 255, 255)},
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
      {"content.setMask(m);",
       {{50, 50, RGB(255, 0, 0)}, {5, 5, RGB(255, 255, 255)}, {95, 95, RGB(255, 255, 255)}},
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
