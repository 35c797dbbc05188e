// The pointer as a movie hears it: hit tests against drawn geometry, the roll over,
// press and release sequences of clips acting as buttons, drags, _xmouse through
// transforms, and pointer events that meet clips being removed.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

// A movie made from a script, and the pointer driven over it.
struct Session {
  Player player;
  std::vector<std::string> lines;
  explicit Session(const std::string& script) {
    std::string source = "#movie version=8 width=400 height=400\n" + script;
    player.onTrace = [this](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
    EXPECT_TRUE(player.load(asc::buildMovie(asc::parseProgram(asc::tokenizeText(source, "pointer.as")), {}), u""));
  }
  void send(InputEvent::Kind kind, double x, double y) {
    InputEvent e{kind};
    e.x = x;
    e.y = y;
    player.input(e);
  }
  void move(double x, double y) { send(InputEvent::MouseMove, x, y); }
  void down(double x, double y) { send(InputEvent::MouseDown, x, y); }
  void up(double x, double y) { send(InputEvent::MouseUp, x, y); }
  void leave() { send(InputEvent::MouseLeave, 0, 0); }
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// A 100 x 100 square at (50, 50) with a 40 x 40 hole in its middle, and a stroke-only line.
const char* kShapes = R"(
createEmptyMovieClip("ring", 1);
ring.beginFill(0xFF0000);
ring.moveTo(50, 50); ring.lineTo(150, 50); ring.lineTo(150, 150); ring.lineTo(50, 150); ring.lineTo(50, 50);
ring.moveTo(80, 80); ring.lineTo(120, 80); ring.lineTo(120, 120); ring.lineTo(80, 120); ring.lineTo(80, 80);
ring.endFill();
createEmptyMovieClip("tri", 2);
tri.beginFill(0x00FF00);
tri.moveTo(200, 200); tri.lineTo(300, 200); tri.lineTo(200, 300); tri.lineTo(200, 200);
tri.endFill();
createEmptyMovieClip("wire", 3);
wire.lineStyle(10, 0);
wire.moveTo(0, 350); wire.lineTo(300, 350);
function probe(mc, x, y) { trace(mc.hitTest(x, y, true) + " " + mc.hitTest(x, y, false)); }
)";

TEST(PointerHitTest, ShapeFlagFollowsFillsHolesAndStrokes) {
  struct Case {
    const char* clip;
    double x, y;
    const char* heard;  // with shapeFlag, then without
  } cases[] = {
      {"ring", 60, 60, "true true"},     {"ring", 100, 100, "false true"},  // the hole: inside the bounds only
      {"ring", 140, 100, "true true"},   {"ring", 10, 10, "false false"},
      {"tri", 210, 210, "true true"},    {"tri", 290, 290, "false true"},  // beyond the diagonal
      {"wire", 150, 353, "true true"},                                     // within the stroke's half width
      {"wire", 150, 362, "false false"},
  };
  for (const Case& c : cases) {
    Session s(std::string(kShapes) + "probe(" + c.clip + ", " + std::to_string(c.x) + ", " + std::to_string(c.y) +
              ");\n");
    EXPECT_EQ(s.take(), std::vector<std::string>{c.heard}) << c.clip << " at " << c.x << "," << c.y;
  }
}

// Rotated, skewed and nested placements: the pointer and hitTest find the shape where
// it is drawn, not where its untransformed box would be.
TEST(PointerHitTest, RotatedAndSkewedPlacements) {
  const char* script = R"(
function box(mc, w, h) {
  mc.beginFill(0xFF0000); mc.moveTo(0, 0); mc.lineTo(w, 0); mc.lineTo(w, h); mc.lineTo(0, h); mc.lineTo(0, 0); mc.endFill();
}
// A 100 x 20 bar turned a quarter: it covers x 180..200, y 100..200.
createEmptyMovieClip("bar", 1);
box(bar, 100, 20);
bar._x = 200; bar._y = 100; bar._rotation = 90;
// A 20 x 20 square sheared by x' = x + y at (100, 300).
createEmptyMovieClip("shear", 2);
box(shear, 20, 20);
shear.transform.matrix = new flash.geom.Matrix(1, 0, 1, 1, 100, 300);
// A child scaled twice across inside a parent turned by 45 degrees at (300, 300).
createEmptyMovieClip("turned", 3);
turned._x = 300; turned._y = 300; turned._rotation = 45;
turned.createEmptyMovieClip("wide", 1);
box(turned.wide, 20, 10);
turned.wide._xscale = 200;
var names = ["bar", "shear", "turned"];
for (var i = 0; i < names.length; ++i) {
  var mc = this[names[i]];
  mc.onPress = function() { trace("press " + this._name); };
}
function probe(x, y) {
  var hits = [];
  for (var i = 0; i < names.length; ++i) if (_root[names[i]].hitTest(x, y, true)) hits.push(names[i]);
  trace(hits.join(","));
}
)";
  struct Case {
    double x, y;
    const char* hit;  // hitTest's clips and the clip pressed, "" for none
  } cases[] = {
      {190, 150, "bar"},    {250, 110, ""},  // where the bar lies, where it lay before turning
      {198, 195, "bar"},    {202, 150, ""},  // just inside and beside its far edge
      {125, 310, "shear"},  {105, 310, ""},  // inside the parallelogram, inside only its box
      {135, 318, "shear"},  {101, 318, ""},  //
      {310, 320, "turned"}, {330, 305, ""},  // the child along the 45 degree diagonal, beside it
      {322, 329, "turned"}, {340, 340, ""},  // near its doubled width's end, past it
  };
  for (const Case& c : cases) {
    Session s(script);
    std::string at = std::to_string(c.x) + ", " + std::to_string(c.y);
    s.move(c.x, c.y);
    s.down(c.x, c.y);
    s.up(c.x, c.y);
    std::vector<std::string> heard = s.take();
    std::vector<std::string> want;
    if (*c.hit) want.push_back(std::string("press ") + c.hit);
    EXPECT_EQ(heard, want) << at;
    Session t(std::string(script) + "probe(" + at + ");");
    EXPECT_EQ(t.take(), std::vector<std::string>{c.hit}) << at;
  }
}

// A drawn clip acting as a button, telling each of its events.
const char* kButtonClip = R"(
createEmptyMovieClip("b", 1);
b.beginFill(0xFF0000);
b.moveTo(50, 50); b.lineTo(150, 50); b.lineTo(150, 150); b.lineTo(50, 150); b.lineTo(50, 50);
b.moveTo(80, 80); b.lineTo(120, 80); b.lineTo(120, 120); b.lineTo(80, 120); b.lineTo(80, 80);
b.endFill();
var names = ["onRollOver", "onRollOut", "onPress", "onRelease", "onReleaseOutside", "onDragOver", "onDragOut"];
for (var i = 0; i < names.length; i++) {
  b[names[i]] = (function(n) { return function() { trace(n); }; })(names[i]);
}
)";

TEST(PointerButtonClip, TransitionSequences) {
  struct Step {
    char what;  // m move, d down, u up, l the pointer leaves the window
    double x, y;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> heard;
  } cases[] = {
      {"over and out", {{'m', 60, 60}, {'m', 10, 10}}, {"onRollOver", "onRollOut"}},
      {"the hole is outside", {{'m', 100, 100}, {'m', 60, 60}, {'m', 100, 100}}, {"onRollOver", "onRollOut"}},
      {"click", {{'m', 60, 60}, {'d', 60, 60}, {'u', 60, 60}}, {"onRollOver", "onPress", "onRelease"}},
      {"drag out and back",
       {{'m', 60, 60}, {'d', 60, 60}, {'m', 10, 10}, {'m', 60, 60}, {'u', 60, 60}},
       {"onRollOver", "onPress", "onDragOut", "onDragOver", "onRelease"}},
      {"release outside",
       {{'m', 60, 60}, {'d', 60, 60}, {'m', 10, 10}, {'u', 10, 10}},
       {"onRollOver", "onPress", "onDragOut", "onReleaseOutside"}},
      {"pressed elsewhere, released over it", {{'d', 10, 10}, {'m', 60, 60}, {'u', 60, 60}}, {"onDragOver"}},
      {"pressed elsewhere, dragged across",
       {{'d', 10, 10}, {'m', 60, 60}, {'m', 10, 10}, {'u', 10, 10}},
       {"onDragOver", "onDragOut"}},
      {"leaving the window rolls out",
       {{'m', 60, 60}, {'l', 0, 0}, {'m', 60, 60}},
       {"onRollOver", "onRollOut", "onRollOver"}},
      {"leaving the window held drags out",
       {{'m', 60, 60}, {'d', 60, 60}, {'l', 0, 0}, {'m', 60, 60}, {'u', 60, 60}},
       {"onRollOver", "onPress", "onDragOut", "onDragOver", "onRelease"}},
      {"leaving over nothing tells nothing", {{'m', 10, 10}, {'l', 0, 0}}, {}},
      {"down in the hole presses nothing", {{'m', 100, 100}, {'d', 100, 100}, {'u', 100, 100}}, {}},
  };
  for (const Case& c : cases) {
    Session s(kButtonClip);
    s.take();
    for (const Step& st : c.steps) {
      if (st.what == 'm') s.move(st.x, st.y);
      if (st.what == 'd') s.down(st.x, st.y);
      if (st.what == 'u') s.up(st.x, st.y);
      if (st.what == 'l') s.leave();
    }
    EXPECT_EQ(s.take(), c.heard) << c.name;
  }
}

TEST(PointerButtonClip, DisabledHiddenAndHitAreaDecide) {
  struct Case {
    const char* setup;
    double x, y;
    bool heard;
  } cases[] = {
      {"", 60, 60, true},
      {"b.enabled = false;", 60, 60, false},
      {"b._visible = false;", 60, 60, false},
      // A hit area elsewhere: the clip's own shape no longer counts, the area's does.
      {"createEmptyMovieClip('area', 2); area.beginFill(0); area.moveTo(300, 300); area.lineTo(350, 300);"
       "area.lineTo(350, 350); area.lineTo(300, 300); area.endFill(); b.hitArea = area;",
       60, 60, false},
      {"createEmptyMovieClip('area', 2); area.beginFill(0); area.moveTo(300, 300); area.lineTo(350, 300);"
       "area.lineTo(350, 350); area.lineTo(300, 300); area.endFill(); b.hitArea = area;",
       340, 310, true},
  };
  for (const Case& c : cases) {
    Session s(std::string(kButtonClip) + c.setup);
    s.take();
    s.move(c.x, c.y);
    EXPECT_EQ(!s.take().empty(), c.heard) << c.setup;
  }
}

TEST(PointerButtonClip, MenuTrackingClipTakesTheHeldButton) {
  struct Case {
    const char* menu;  // how the second clip is set
    std::vector<std::string> heard;
  } cases[] = {
      {"m.trackAsMenu = true;", {"b onPress", "b onDragOut", "m onDragOver", "b onReleaseOutside", "m onRelease"}},
      {"", {"b onPress", "b onDragOut", "b onReleaseOutside", "m onRollOver"}},
  };
  for (const Case& c : cases) {
    Session s(std::string(R"(
function tell(mc) {
  var names = ["onRollOver", "onRollOut", "onPress", "onRelease", "onReleaseOutside", "onDragOver", "onDragOut"];
  for (var i = 0; i < names.length; i++)
    mc[names[i]] = (function(n) { return function() { trace(this._name + " " + n); }; })(names[i]);
}
function box(name, depth, x) {
  var mc = createEmptyMovieClip(name, depth);
  mc.beginFill(0); mc.moveTo(x, 0); mc.lineTo(x + 50, 0); mc.lineTo(x + 50, 50); mc.lineTo(x, 50); mc.endFill();
  tell(mc);
}
box("b", 1, 0);
box("m", 2, 100);
)") + c.menu);
    s.move(10, 10);
    s.take();
    s.down(10, 10);
    s.move(110, 10);
    s.up(110, 10);
    EXPECT_EQ(s.take(), c.heard) << c.menu;
  }
}

TEST(PointerButtonClip, LabelledFramesFollowTheState) {
  Session s(R"(
#shape pad rect width=50 height=50 fill=#00FF00
#sprite Pad
#place pad depth=1
stop();
#label _up
#frame _over
#frame _down
#endsprite
#place Pad depth=1 name=p x=100 y=100
p.onPress = function() {};
)");
  struct Step {
    InputEvent::Kind kind;
    double x, y;
    int frame;
  } steps[] = {
      {InputEvent::MouseMove, 110, 110, 2},                                      // _over
      {InputEvent::MouseDown, 110, 110, 3},                                      // _down
      {InputEvent::MouseMove, 10, 10, 2},                                        // dragged out: _over
      {InputEvent::MouseMove, 110, 110, 3},                                      // back over: _down
      {InputEvent::MouseUp, 110, 110, 2},   {InputEvent::MouseMove, 10, 10, 1},  // _up
  };
  for (const Step& st : steps) {
    s.send(st.kind, st.x, st.y);
    std::u16string frame;
    ASSERT_TRUE(s.player.getVariable(u"p._currentframe", frame));
    EXPECT_EQ(frame, std::u16string(1, char16_t(u'0' + st.frame))) << st.x << "," << st.y;
  }
}

TEST(PointerPosition, MouseCoordinatesGoThroughTransforms) {
  Session s(R"(
createEmptyMovieClip("outer", 1);
outer._x = 100; outer._y = 50;
outer.createEmptyMovieClip("inner", 1);
outer.inner._xscale = 200; outer.inner._yscale = 50; outer.inner._x = 10;
var l = {};
l.onMouseMove = function() {
  trace(_root._xmouse + "," + _root._ymouse + " " + outer._xmouse + "," + outer._ymouse + " " +
        outer.inner._xmouse + "," + outer.inner._ymouse);
};
Mouse.addListener(l);
)");
  s.move(130, 70);
  EXPECT_EQ(s.take(), std::vector<std::string>{"130,70 30,20 10,40"});
}

// The drag's clip sits at (20, 20) in a parent moved to (100, 0).
const char* kDrag = R"(
createEmptyMovieClip("p", 1);
p._x = 100;
p.createEmptyMovieClip("d", 1);
p.d._x = 20; p.d._y = 20;
function where() { trace(p.d._x + "," + p.d._y); }
)";

TEST(PointerDrag, LockCentreOffsetAndBounds) {
  struct Case {
    const char* start;
    double x, y;  // the pointer moves here after the drag starts at (130, 30)
    const char* heard;
  } cases[] = {
      {"p.d.startDrag(true);", 200, 100, "100,100"},
      {"p.d.startDrag(false);", 200, 100, "90,90"},  // keeps its 10,10 from the pointer
      {"p.d.startDrag(true, 0, 0, 50, 40);", 200, 100, "50,40"},
      {"p.d.startDrag(true, 0, 0, 50, 40);", 50, 10, "0,10"},
      {"startDrag(p.d, true);", 200, 100, "100,100"},
      {"p.d.startDrag(true); p.d.stopDrag();", 200, 100, "30,30"},  // stopped where it jumped to
  };
  for (const Case& c : cases) {
    // The drag starts from a listener at the first move, to (130, 30); the second reports.
    std::string script = std::string(kDrag) +
                         "var l = {}; var started = false;\n"
                         "l.onMouseMove = function() { if (!started) { started = true; " +
                         c.start +
                         " } else where(); };\n"
                         "Mouse.addListener(l);\n";
    Session t(script);
    t.move(130, 30);
    t.move(c.x, c.y);
    EXPECT_EQ(t.take(), std::vector<std::string>{c.heard}) << c.start;
  }
}

TEST(PointerDrag, DropTargetNamesTheClipUnderTheDraggedOne) {
  Session s(std::string(kShapes) + R"(
createEmptyMovieClip("puck", 10);
puck.beginFill(0); puck.moveTo(0, 0); puck.lineTo(5, 0); puck.lineTo(5, 5); puck.lineTo(0, 0); puck.endFill();
var l = {};
l.onMouseDown = function() { puck.startDrag(true); };
l.onMouseUp = function() { puck.stopDrag(); trace(puck._droptarget); };
Mouse.addListener(l);
)");
  s.take();
  s.down(60, 60);
  s.move(210, 210);
  s.up(210, 210);
  s.down(100, 100);
  s.up(100, 100);  // in the ring's hole: nothing there
  EXPECT_EQ(s.take(), (std::vector<std::string>{"/tri", ""}));
}

TEST(PointerRemoval, EventsMeetingRemovedClipsDoNoHarm) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"removed on roll over", "b.onRollOver = function() { b.removeMovieClip(); trace('gone'); };"},
      {"removed on press", "b.onPress = function() { b.removeMovieClip(); trace('gone'); };"},
      {"dragged, then removed", "b.onPress = function() { b.startDrag(true); b.removeMovieClip(); trace('gone'); };"},
      {"hit area removed", "createEmptyMovieClip('a', 2); b.hitArea = a; a.removeMovieClip(); trace('gone');"},
  };
  for (const Case& c : cases) {
    Session s(std::string(kButtonClip) + "b.swapDepths(5);\n" + c.script);
    s.move(60, 60);
    s.down(60, 60);
    s.move(10, 10);
    s.up(10, 10);
    s.move(60, 60);
    s.player.advanceFrame();
    std::vector<std::string> heard = s.take();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "gone"), heard.end()) << c.name;
  }
}

// A handler stopped by the script time-out leaves the player taking input: the
// events after it, and the ones queued behind it, still reach the movie.
TEST(PointerRemoval, InputGoesOnAfterAScriptTimeOut) {
  Session s(std::string("#scriptlimits recursion=256 timeout=1\n") + kButtonClip + R"(
b.onPress = function() { trace("press"); while (true) {} };
b.onRelease = function() { trace("release"); };
var keys = {};
keys.onKeyDown = function() { trace("key " + Key.getCode()); while (true) {} };
Key.addListener(keys);
)");
  int stopped = 0;
  s.player.onScriptStopped = [&](const std::u16string&) { ++stopped; };
  s.take();
  s.move(60, 60);
  s.down(60, 60);
  InputEvent key{InputEvent::KeyDown};
  key.keyCode = 65;
  s.player.input(key);
  s.up(60, 60);
  s.player.advanceFrame();
  s.move(60, 60);
  EXPECT_EQ(s.take(), (std::vector<std::string>{"onRollOver", "press", "key 65", "release"}));
  EXPECT_EQ(stopped, 2);
}

}  // namespace
}  // namespace nlx::movie
