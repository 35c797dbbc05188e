// After a small change the control draws again only where things changed; the picture
// must still be right where a clip was, where it is now, and everywhere else, including
// changes that reach beyond a clip's own pixels (a parent's colour or a new mask).
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "nlx/control/control_messages.h"

namespace nlx::flash::test {
namespace {

struct Probe {
  int x, y;
  COLORREF want;
};

TEST(PartialRedrawTest, SmallChangesLeaveARightPicture) {
  ASSERT_TRUE(loadControlCode());
  // A red box in a clip at (10, 10), a green one at (60, 10) and a blue disc clip; the
  // change runs on the third frame after the first drawn ones.
  const std::string movie = R"(#movie width=100 height=60 fps=1 background=#FFFFFF
#shape red rect width=20 height=20 fill=#FF0000
#shape green rect width=20 height=20 fill=#00FF00
#shape disc ellipse width=30 height=30 fill=#0000FF
#sprite Red
#place red depth=1
#endsprite
#sprite Disc
#place disc depth=1
#endsprite
#place Red depth=1 name=a x=10 y=10
#place green depth=2 x=60 y=10
#place Disc depth=3 name=m x=0 y=25
var n = 0;
onEnterFrame = function() { if (++n == 3) change(); };
)";
  struct Case {
    const char* change;
    std::vector<Probe> probes;
  } cases[] = {
      {"a._x = 35;", {{15, 20, RGB(255, 255, 255)}, {45, 20, RGB(255, 0, 0)}, {70, 20, RGB(0, 255, 0)}}},
      {"a._alpha = 0;", {{20, 20, RGB(255, 255, 255)}, {70, 20, RGB(0, 255, 0)}, {15, 40, RGB(0, 0, 255)}}},
      {"a._visible = false;", {{20, 20, RGB(255, 255, 255)}, {70, 20, RGB(0, 255, 0)}}},
      // The mask hides what lies outside the disc, far from the mask's own pixels.
      {"a._y = 25; a.setMask(m);",
       {{12, 40, RGB(255, 0, 0)},
        {28, 27, RGB(255, 255, 255)},
        {15, 50, RGB(255, 255, 255)},
        {70, 20, RGB(0, 255, 0)}}},
  };
  for (const Case& c : cases) {
    HostWindow form(180, 180, 100, 60);
    HWND control = form.createControl();
    ASSERT_NE(control, nullptr);
    std::vector<uint8_t> bytes = compileMovie(movie + "function change() { " + c.change + " }\nstop();\n");
    form.load(bytes.data(), bytes.size());
    for (int i = 0; i < 5; ++i) {
      UpdateWindow(control);
      SendMessageW(control, kMsgRenderFrame, 0, 0);
    }
    UpdateWindow(control);
    pump(80);
    EXPECT_EQ(form.movie().getMovieVariable(u"n"), u"5") << c.change;
    ScreenGrab shot(180, 180, 100, 60);
    for (const Probe& p : c.probes)
      EXPECT_TRUE(closeTo(shot.at(p.x, p.y), p.want, 12)) << c.change << " at " << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace nlx::flash::test
