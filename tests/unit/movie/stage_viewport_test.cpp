// The window size the host gives the player: the stage's size without scaling, told to
// Stage listeners when it changes.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

TEST(StageViewport, NoScaleStageFollowsTheWindowAndListenersHearResizes) {
  std::vector<asc::Token> tokens = asc::tokenizeText(R"(#movie version=8
    var l = new Object();
    l.onResize = function() { trace("resize " + Stage.width + "x" + Stage.height); };
    Stage.addListener(l);
    trace(Stage.width + "x" + Stage.height);
    Stage.scaleMode = "noscale";
    trace(Stage.scaleMode + " " + Stage.width + "x" + Stage.height);
  )",
                                                     "stage_viewport_test.as");
  std::vector<uint8_t> movie = asc::buildMovie(asc::parseProgram(tokens), asc::MovieOverrides{});
  Player player;
  std::vector<std::string> lines;
  player.onTrace = [&](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
  player.setViewportSize(800, 600);  // before the movie: no listener to tell yet
  ASSERT_TRUE(player.load(movie, u"file:///t.swf"));
  player.setViewportSize(800, 600);  // same size: nothing changes
  player.setViewportSize(640, 480);
  EXPECT_EQ(lines, (std::vector<std::string>{"550x400", "resize 800x600", "noScale 800x600", "resize 640x480"}));
}

}  // namespace
}  // namespace nlx::movie
