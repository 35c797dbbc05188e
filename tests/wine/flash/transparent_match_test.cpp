// A transparent control (per-pixel alpha through a layered window) draws the same pixels
// as an opaque one: over a black window, the layered control's premultiplied picture
// must read back as the opaque control's picture on the movie's black background, for
// antialiased edges, translucent fills, gradients, text and blended clips alike.
#include <gtest/gtest.h>

#include <cstdlib>

#include "control_fixture.h"

namespace nlx::flash::test {
namespace {

const char kMixedArt[] = R"(#movie width=200 height=100 fps=30 background=#000000
#shape box rect x=0 y=0 width=60 height=40 fill=#FF000080
#shape disc ellipse x=0 y=0 width=50 height=50 fill=#00FF00
#place box depth=1 x=10 y=10 rotation=15
#place disc depth=2 x=40 y=30 alpha=60
createEmptyMovieClip("g", 3);
g.beginGradientFill("linear", [0x0000FF, 0xFFFF00], [100, 30], [0, 255],
                    {matrixType: "box", x: 100, y: 10, w: 90, h: 40, r: 0});
g.moveTo(100, 10); g.lineTo(190, 10); g.lineTo(190, 50); g.lineTo(100, 50); g.endFill();
createEmptyMovieClip("s", 4);
s.beginFill(0x808080, 100);
s.moveTo(120, 30); s.lineTo(180, 30); s.lineTo(150, 90); s.endFill();
s.blendMode = "screen";
createTextField("t", 5, 10, 60, 100, 30);
var f = new TextFormat(); f.size = 18; f.color = 0xFFFFFF; t.text = "Wine"; t.setTextFormat(f);
stop();
)";

TEST(TransparentMatchTest, LayeredControlOverBlackShowsTheOpaqueControlsPixels) {
  ASSERT_TRUE(loadControlCode());
  ASSERT_TRUE(transparencyAvailable());
  const int top = 420, opaqueLeft = 100, layeredLeft = 400, width = 200, height = 100;
  std::vector<uint8_t> movie = compileMovie(kMixedArt);

  HostWindow opaque(opaqueLeft, top, width, height);
  ASSERT_NE(opaque.createControl(), nullptr);
  opaque.load(movie.data(), movie.size());
  UpdateWindow(opaque.window());

  HostWindow below(layeredLeft, top, width, height);  // black, standing for the desktop
  HWND layered = below.createControl(true, layeredLeft, top, width, height);
  ASSERT_NE(layered, nullptr);
  below.load(movie.data(), movie.size());
  ShowWindow(layered, SW_SHOWNOACTIVATE);
  pump(250);

  ScreenGrab a(opaqueLeft, top, width, height), b(layeredLeft, top, width, height);
  int differing = 0, lit = 0;
  std::string first;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF p = a.at(x, y), q = b.at(x, y);
      lit += p != RGB(0, 0, 0);
      int d = std::max({std::abs(GetRValue(p) - GetRValue(q)), std::abs(GetGValue(p) - GetGValue(q)),
                        std::abs(GetBValue(p) - GetBValue(q))});
      if (d <= 2) continue;
      if (differing++ == 0)
        first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p) + " vs " + std::to_string(q);
    }
  EXPECT_GT(lit, 2000);  // the movie drew something to compare
  EXPECT_EQ(differing, 0) << "first at " << first;
}

}  // namespace
}  // namespace nlx::flash::test
