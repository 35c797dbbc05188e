// The control hands the pointer's real position and button to the movie: a clip with
// onRelease hears a click on its shape and not one inside its bounds beside the shape,
// and the pointer shows the hand over it, the arrow elsewhere, nothing once hidden.
#include <gtest/gtest.h>

#include "control_fixture.h"

namespace nlx::flash::test {
namespace {

const char kPointer[] = R"(#movie width=200 height=100 fps=30
var clicks = 0;
#shape disc ellipse width=60 height=60 fill=#3366CC
#sprite Holder
#place disc depth=1
#endsprite
#place Holder depth=1 name=holder x=100 y=20
holder.onRelease = function() { clicks++; };
var hideOnPress = false;
var l = new Object();
l.onMouseDown = function() { if (hideOnPress) Mouse.hide(); };
Mouse.addListener(l);
stop();
)";

void click(HWND control, int x, int y) {
  SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

HCURSOR cursorAt(HWND control, int x, int y) {
  SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor();
}

TEST(PointerTest, ClicksFollowTheShapeAndTheCursorFollowsButtons) {
  ASSERT_TRUE(loadControlCode());
  HostWindow form(300, 600, 200, 100);
  HWND control = form.createControl();
  ASSERT_NE(control, nullptr);
  std::vector<uint8_t> movie = compileMovie(kPointer);
  form.load(movie.data(), movie.size());

  click(control, 130, 50);  // the disc's centre
  EXPECT_EQ(form.movie().getMovieVariable(u"clicks"), u"1");
  click(control, 103, 23);  // inside the disc's bounds, outside the disc
  EXPECT_EQ(form.movie().getMovieVariable(u"clicks"), u"1");

  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND), arrow = LoadCursorW(nullptr, IDC_ARROW);
  EXPECT_EQ(cursorAt(control, 130, 50), hand);
  EXPECT_EQ(cursorAt(control, 103, 23), arrow);
  form.movie().setMovieVariable(u"hideOnPress", u"1");
  click(control, 10, 10);
  EXPECT_EQ(cursorAt(control, 130, 50), nullptr);
}

}  // namespace
}  // namespace nlx::flash::test
