// The right-click menu as the player builds it: whose ContextMenu applies at a point,
// the entries it offers (custom items, the movie commands it can carry out, a field's
// editing commands) and what choosing one runs in the movie.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/movie_writer.h"
#include "nlx/swf/shape_tags.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

// A DefineButton2 "b" at depth 50 whose every state, hit included, is a 100 pixel
// square at (300, 300), added to a movie's first frame.
std::vector<uint8_t> withButton(const std::vector<uint8_t>& bytes) {
  swf::Movie movie;
  std::string err;
  EXPECT_TRUE(swf::readMovie(bytes, movie, err)) << err;
  swf::DefineShape d;
  d.version = 1;
  d.id = 900;
  d.bounds = swf::Rect{0, 2000, 0, 2000};
  d.shape.fillStyles.resize(1);
  swf::ShapeRecord start;
  start.fillStyle1 = 1;
  d.shape.records.push_back(start);
  for (auto [dx, dy] : {std::pair{2000, 0}, std::pair{0, 2000}, std::pair{-2000, 0}, std::pair{0, -2000}}) {
    swf::ShapeRecord e;
    e.kind = swf::ShapeRecord::Kind::StraightEdge;
    e.dx = dx;
    e.dy = dy;
    d.shape.records.push_back(e);
  }
  swf::Tag button;
  button.code = 34;  // DefineButton2: id 901, one record in all four states, no actions
  button.body = {0x85, 0x03, 0, 0, 0, 0x0F, 0x84, 0x03, 1, 0, 0, 0, 0};
  swf::PlaceObject place;
  place.version = 2;
  place.depth = 50;
  place.characterId = 901;
  place.name = std::string("b");
  swf::Matrix m;
  m.translateX = m.translateY = 300 * 20;
  place.matrix = m;
  std::vector<swf::Tag> added = {swf::makeDefineShape(d), button, swf::makePlaceObject(place, movie.header.version)};
  movie.tags.insert(movie.tags.begin(), added.begin(), added.end());
  std::vector<uint8_t> out;
  EXPECT_TRUE(swf::writeMovie(movie.header, movie.tags, out, err)) << err;
  return out;
}

struct Session {
  Player player;
  std::vector<std::string> lines;
  std::u16string clipboard;
  explicit Session(const std::string& script, bool button = false) {
    std::string source = "#movie version=8 width=400 height=400\n" + script;
    player.onTrace = [this](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
    player.onClipboardRead = [this] { return clipboard; };
    player.onClipboardWrite = [this](const std::u16string& t) { clipboard = t; };
    std::vector<uint8_t> bytes = asc::buildMovie(asc::parseProgram(asc::tokenizeText(source, "menu.as")), {});
    EXPECT_TRUE(player.load(button ? withButton(bytes) : bytes, u""));
  }
  // The menu's entries as "caption" with "-" before for a separator, "(off)" after when
  // disabled and "*" when checked.
  std::vector<std::string> open(double x, double y) {
    std::vector<std::string> shown;
    for (const ContextMenuEntry& e : player.openContextMenu(x, y))
      shown.push_back((e.separatorBefore ? "-" : "") + avm1::utf16ToUtf8(e.caption) + (e.enabled ? "" : "(off)") +
                      (e.checked ? "*" : ""));
    return shown;
  }
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

// A square clip at (0, 0) holding a smaller square child at (0, 0); both may get a menu.
const char* kClips = R"(
function square(mc, size) {
  mc.beginFill(0xFF0000); mc.moveTo(0, 0); mc.lineTo(size, 0); mc.lineTo(size, size); mc.lineTo(0, size); mc.endFill();
}
createEmptyMovieClip("outer", 1);
square(outer, 200);
outer.createEmptyMovieClip("inner", 1);
square(outer.inner, 50);
function item(caption) {
  return new ContextMenuItem(caption, function(obj, it) { trace("chose " + it.caption + " on " + obj._name); });
}
)";

TEST(ContextMenu, TheNearestMenuUpTheParentsAppliesAndItsItemRuns) {
  Session s(std::string(kClips) + R"(
var outerMenu = new ContextMenu(function(obj, menu) {
  trace("opening for " + obj._name + " " + (menu == outerMenu));
  menu.customItems.push(item("Added on open"));
});
outerMenu.customItems.push(item("First"));
var hidden = item("Hidden"); hidden.visible = false; outerMenu.customItems.push(hidden);
var off = item("Off"); off.enabled = false; off.separatorBefore = true; outerMenu.customItems.push(off);
outer.menu = outerMenu;
var rootMenu = new ContextMenu();
rootMenu.customItems.push(item("Root item"));
_root.menu = rootMenu;
)");
  // The child has no menu of its own: its parent's applies, for the parent.
  EXPECT_EQ(s.open(10, 10), (Lines{"First", "-Off(off)", "Added on open"}));
  EXPECT_EQ(s.take(), Lines{"opening for outer true"});
  s.player.chooseContextMenuEntry(0);
  EXPECT_EQ(s.take(), Lines{"chose First on outer"});
  // A disabled item and an index past the end run nothing.
  s.open(10, 10);
  s.take();
  s.player.chooseContextMenuEntry(1);
  s.player.chooseContextMenuEntry(99);
  s.player.chooseContextMenuEntry(-1);
  EXPECT_EQ(s.take(), Lines{});
  // Outside every clip the root's menu applies; its onSelect gets the root.
  EXPECT_EQ(s.open(300, 300), Lines{"Root item"});
  s.player.chooseContextMenuEntry(0);
  EXPECT_EQ(s.take(), Lines{"chose Root item on "});
}

// A button and a text field take their own menus as clips do.
TEST(ContextMenu, ButtonsAndFieldsHaveMenusOfTheirOwn) {
  Session s(std::string(kClips) + R"(
var bm = new ContextMenu(); bm.customItems.push(item("On button")); b.menu = bm;
createTextField("field", 2, 0, 250, 100, 30);
field.text = "text";
var fm = new ContextMenu(); fm.customItems.push(item("On field")); field.menu = fm;
var rm = new ContextMenu(); rm.customItems.push(item("On root")); _root.menu = rm;
)",
            true);
  EXPECT_EQ(s.open(350, 350), Lines{"On button"});
  s.player.chooseContextMenuEntry(0);
  EXPECT_EQ(s.take(), Lines{"chose On button on b"});
  EXPECT_EQ(s.open(10, 260), (Lines{"On field", "-Cut(off)", "Copy(off)", "Paste(off)", "Delete(off)", "-Select All"}));
  s.player.chooseContextMenuEntry(0);
  EXPECT_EQ(s.take(), Lines{"chose On field on field"});
  EXPECT_EQ(s.open(390, 10), Lines{"On root"});
}

TEST(ContextMenu, BuiltInCommandsOnlyForTimelinesTheyCanMove) {
  struct Case {
    const char* name;
    const char* script;
    Lines entries;
  } cases[] = {
      {"one frame", "", Lines{}},
      {"two frames, playing", "#frame\nstop();", Lines{"-Play*", "-Rewind(off)", "Forward", "Back(off)"}},
      {"custom items come first",
       "var m = new ContextMenu(); m.customItems.push(new ContextMenuItem('Mine', null));"
       "_root.menu = m;\n#frame\nstop();",
       Lines{"Mine", "-Play*", "-Rewind(off)", "Forward", "Back(off)"}},
      {"hidden built-ins", "var m = new ContextMenu(); m.hideBuiltInItems(); _root.menu = m;\n#frame\nstop();",
       Lines{}},
      {"only forward and back",
       "var m = new ContextMenu(); m.builtInItems.play = false; m.builtInItems.rewind = false; _root.menu = m;\n"
       "#frame\nstop();",
       Lines{"-Forward", "Back(off)"}},
      {"Stage.showMenu off", "Stage.showMenu = false;\n#frame\nstop();", Lines{}},
  };
  for (const Case& c : cases) {
    Session s(c.script);
    EXPECT_EQ(s.open(10, 10), c.entries) << c.name;
  }
}

TEST(ContextMenu, MovieCommandsMoveTheRootTimeline) {
  Session s("stop(); trace('frame 1');\n#frame\ntrace('frame 2');\n#frame\ntrace('frame 3');\n");
  s.take();
  auto choose = [&](const char* caption) {
    std::vector<ContextMenuEntry> entries = s.player.openContextMenu(10, 10);
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].caption == avm1::utf8ToUtf16(caption)) return s.player.chooseContextMenuEntry(static_cast<int>(i));
    ADD_FAILURE() << "no entry " << caption;
  };
  choose("Forward");
  EXPECT_EQ(s.take(), Lines{"frame 2"});
  choose("Back");
  EXPECT_EQ(s.take(), Lines{"frame 1"});
  choose("Play");
  s.player.advanceFrame();
  EXPECT_EQ(s.take(), Lines{"frame 2"});
  EXPECT_EQ(s.open(10, 10).front(), "-Play*");
  choose("Play");  // a second time stops it
  s.player.advanceFrame();
  EXPECT_EQ(s.take(), Lines{});
  choose("Rewind");
  EXPECT_EQ(s.take(), Lines{"frame 1"});
}

TEST(ContextMenu, SelectableFieldOffersItsEditingCommands) {
  Session s(R"(
createTextField("field", 1, 0, 0, 200, 40);
field.type = "input";
field.text = "hello";
field.onChanged = function() { trace("changed " + field.text); };
createTextField("label", 2, 0, 100, 200, 40);
label.text = "fixed";
label.selectable = false;
var m = new ContextMenu(); m.customItems.push(new ContextMenuItem("Mine", null)); _root.menu = m;
)");
  // Nothing selected yet: only what needs no selection.
  EXPECT_EQ(s.open(10, 10), (Lines{"Mine", "-Cut(off)", "Copy(off)", "Paste", "Delete(off)", "-Select All"}));
  s.player.chooseContextMenuEntry(5);
  EXPECT_EQ(s.open(10, 10), (Lines{"Mine", "-Cut", "Copy", "Paste", "Delete", "-Select All"}));
  s.player.chooseContextMenuEntry(2);
  EXPECT_EQ(s.clipboard, u"hello");
  s.clipboard = u"bye";
  s.open(10, 10);
  s.player.chooseContextMenuEntry(3);
  EXPECT_EQ(s.take(), Lines{"changed bye"});
  // A field that cannot be selected is no text to edit: the movie's menu applies.
  EXPECT_EQ(s.open(10, 110), Lines{"Mine"});
}

TEST(ContextMenu, ChoosingAfterTheOwnerWentDoesNoHarm) {
  Session s(std::string(kClips) + R"(
var m = new ContextMenu();
m.customItems.push(item("Gone"));
m.customItems.push(new ContextMenuItem("Not callable", 5));
outer.menu = m;
flash.external.ExternalInterface.addCallback("remove", null, function() { outer.removeMovieClip(); });
)");
  EXPECT_EQ(s.open(10, 10), (Lines{"Gone", "Not callable"}));
  // The clip goes while its menu is open: the item still runs, for the root.
  s.player.callFunction(u"<invoke name=\"remove\" returntype=\"xml\"><arguments></arguments></invoke>");
  s.player.chooseContextMenuEntry(0);
  EXPECT_EQ(s.take(), Lines{"chose Gone on "});
  s.open(10, 10);
  s.player.chooseContextMenuEntry(1);
  EXPECT_EQ(s.take(), Lines{});
}

}  // namespace
}  // namespace nlx::movie
