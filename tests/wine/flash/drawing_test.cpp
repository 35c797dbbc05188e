// What the control draws, read back from the screen: an opaque control shows the
// movie's background and shapes where they belong; a layered transparent control lets
// the window below show through where the movie draws nothing.
#include <gtest/gtest.h>

#include "control_fixture.h"

namespace nlx::flash::test {
namespace {

const char kShapes[] = R"(#movie width=200 height=100 fps=30 background=#0000FF
#shape box rect x=0 y=0 width=40 height=30 fill=#FF0000
#shape disc ellipse x=0 y=0 width=40 height=40 fill=#00FF00
#place box depth=1 x=20 y=10
#place disc depth=2 x=120 y=40
stop();
)";

class DrawingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(loadControlCode()); }
};

TEST_F(DrawingTest, OpaqueControlShowsBackgroundAndShapesWhereTheyBelong) {
  const int left = 100, top = 100;
  HostWindow form(left, top, 200, 100);
  ASSERT_NE(form.createControl(), nullptr);
  std::vector<uint8_t> movie = compileMovie(kShapes);
  form.load(movie.data(), movie.size());
  UpdateWindow(form.window());
  pump(150);
  struct Probe {
    int x, y;
    COLORREF colour;
  } probes[] = {
      {5, 5, RGB(0, 0, 255)},     // background
      {40, 25, RGB(255, 0, 0)},   // inside the box (20..60, 10..40)
      {65, 25, RGB(0, 0, 255)},   // just right of it
      {140, 60, RGB(0, 255, 0)},  // centre of the disc (120..160, 40..80)
      {122, 42, RGB(0, 0, 255)},  // outside the disc's curve, inside its bounds
      {195, 95, RGB(0, 0, 255)},
  };
  for (const Probe& p : probes) EXPECT_TRUE(closeTo(screenPixel(left + p.x, top + p.y), p.colour)) << p.x << "," << p.y;

  // BGColor replaces the movie's background; scaling to the window stretches the stage.
  EXPECT_GE(form.control().setBgColor(u"#FFFF00"), 0);
  EXPECT_TRUE(form.movie().setScaleMode(3));
  pump(100);
  EXPECT_TRUE(closeTo(screenPixel(left + 5, top + 5), RGB(255, 255, 0)));
  EXPECT_TRUE(closeTo(screenPixel(left + 40, top + 25), RGB(255, 0, 0)));
}

TEST_F(DrawingTest, NoScaleCentresAndExactFitStretches) {
  const int left = 100, top = 300;
  HostWindow form(left, top, 400, 100);
  ASSERT_NE(form.createControl(), nullptr);
  std::vector<uint8_t> movie = compileMovie(kShapes);
  form.load(movie.data(), movie.size());
  form.movie().setScaleMode(3);  // NoScale: the 200-wide stage sits centred, 100 px in
  pump(100);
  EXPECT_TRUE(closeTo(screenPixel(left + 140, top + 25), RGB(255, 0, 0)));
  EXPECT_TRUE(closeTo(screenPixel(left + 40, top + 25), RGB(0, 0, 255)));
  form.movie().setScaleMode(2);  // ExactFit: twice as wide, the box spans 40..120
  pump(100);
  EXPECT_TRUE(closeTo(screenPixel(left + 100, top + 25), RGB(255, 0, 0)));
  EXPECT_TRUE(closeTo(screenPixel(left + 130, top + 25), RGB(0, 0, 255)));
}

TEST_F(DrawingTest, TransparentControlShowsTheWindowBelowThroughEmptyPixels) {
  ASSERT_TRUE(transparencyAvailable());
  const int left = 500, top = 100;
  // A black window below stands for the desktop.
  HostWindow form(left, top, 200, 100);
  HWND control = form.createControl(true, left, top, 200, 100);
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_LAYERED);
  std::vector<uint8_t> movie = compileMovie(kShapes);
  form.load(movie.data(), movie.size());
  ShowWindow(control, SW_SHOWNOACTIVATE);
  pump(200);
  EXPECT_TRUE(closeTo(screenPixel(left + 40, top + 25), RGB(255, 0, 0)));  // opaque shape
  EXPECT_TRUE(closeTo(screenPixel(left + 5, top + 5), RGB(0, 0, 0)));      // the window below
  EXPECT_TRUE(closeTo(screenPixel(left + 140, top + 60), RGB(0, 255, 0)));
  // Half the overall alpha: the red box blends with the black below.
  EXPECT_GE(form.control().setTransparentAlpha(128), 0);
  pump(100);
  EXPECT_TRUE(closeTo(screenPixel(left + 40, top + 25), RGB(128, 0, 0)));
}

}  // namespace
}  // namespace nlx::flash::test
