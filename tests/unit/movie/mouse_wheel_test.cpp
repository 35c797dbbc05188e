// The mouse wheel reaches Mouse listeners as onMouseWheel(delta, scrollTarget), the
// target being the topmost clip or field under the pointer.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

TEST(MouseWheel, ListenersHearDeltaAndTheClipUnderThePointer) {
  const char* source = R"(#movie version=8 width=300 height=300
#shape box rect width=50 height=50 fill=#FF0000
#sprite Holder
#place box depth=1
#endsprite
#place Holder depth=1 name=low x=100 y=100
#place Holder depth=2 name=high x=120 y=120
createTextField("field", 5, 200, 0, 80, 20);
var l = {};
l.onMouseWheel = function(d, t) { trace(d + " " + t); };
Mouse.addListener(l);
)";
  Player player;
  std::vector<std::string> lines;
  player.onTrace = [&](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
  ASSERT_TRUE(player.load(asc::buildMovie(asc::parseProgram(asc::tokenizeText(source, "wheel.as")), {}), u""));
  player.advanceFrame();
  struct Case {
    double x, y;
    int delta;
    const char* heard;
  } cases[] = {
      {110, 110, 3, "3 _level0.low"},
      {130, 130, -2, "-2 _level0.high"},  // both clips there: the higher depth wins
      {210, 10, 1, "1 _level0.field"},
      {10, 10, -1, "-1 undefined"},
  };
  for (const Case& c : cases) {
    lines.clear();
    InputEvent e{InputEvent::MouseWheel};
    e.x = c.x, e.y = c.y, e.delta = c.delta;
    player.input(e);
    EXPECT_EQ(lines, std::vector<std::string>{c.heard}) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace nlx::movie
