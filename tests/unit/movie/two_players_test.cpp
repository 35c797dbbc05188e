// Two players on one thread: whichever one the host drives is the one its scripts' Flash
// classes talk to, and a player that is gone leaves nothing behind for the other.
#include <gtest/gtest.h>

#include <memory>

#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

std::vector<uint8_t> compile(const std::string& source) {
  return asc::buildMovie(asc::parseProgram(asc::tokenizeText(source, "two_players.as")), asc::MovieOverrides{});
}

// Stops on frame 1; frame 2 (labelled "call") makes an ExternalInterface call.
const char kCaller[] = R"(#movie version=8
stop();
#frame call
flash.external.ExternalInterface.call("frame2");
stop();
)";
// A movie for a level that calls out as soon as it plays.
const char kLevelMovie[] = R"(#movie version=8
flash.external.ExternalInterface.call("level");
)";

struct Recorder {
  Player player;
  std::vector<std::u16string> calls;
  Recorder() {
    player.onExternalCall = [this](const std::u16string& r) {
      calls.push_back(r);
      return std::u16string(u"<null/>");
    };
    player.onResourceRequest = [](const std::u16string&, std::vector<uint8_t>& bytes) {
      bytes = compile(kLevelMovie);
      return true;
    };
  }
};

TEST(TwoPlayers, TheOneDrivenIsTheOneItsScriptsReach) {
  struct Case {
    const char* name;
    std::function<bool(Player&)> drive;
  } cases[] = {
      {"gotoFrame", [](Player& p) { return p.gotoFrame(u"/", 1); }},
      {"gotoLabel", [](Player& p) { return p.gotoLabel(u"/", u"call"); }},
      {"loadMovieIntoLevel",
       [](Player& p) { return p.loadMovieIntoLevel(1, u"level.swf") && (p.advanceFrame(), true); }},
  };
  for (const Case& c : cases) {
    for (bool otherGone : {false, true}) {
      Recorder a;
      ASSERT_TRUE(a.player.load(compile(kCaller), u"file:///a.swf"));
      auto b = std::make_unique<Recorder>();
      // b loads last, so it was the player in charge until a is driven again.
      ASSERT_TRUE(b->player.load(compile(kCaller), u"file:///b.swf"));
      size_t bCalls = b->calls.size();
      if (otherGone) b.reset();
      ASSERT_TRUE(c.drive(a.player)) << c.name;
      EXPECT_EQ(a.calls.size(), 1u) << c.name << (otherGone ? " after the other player went" : "");
      if (b) EXPECT_EQ(b->calls.size(), bCalls) << c.name;
    }
  }
}

// The host answers a call by driving the other player: the rest of the first movie's
// script still reaches its own player.
TEST(TwoPlayers, AScriptGoesOnWithItsPlayerAfterTheHostDroveAnother) {
  const char kTwoCalls[] = R"(#movie version=8
stop();
#frame call
flash.external.ExternalInterface.call("first");
flash.external.ExternalInterface.call("second");
stop();
)";
  Recorder a, b;
  ASSERT_TRUE(a.player.load(compile(kTwoCalls), u"file:///a.swf"));
  ASSERT_TRUE(b.player.load(compile(kCaller), u"file:///b.swf"));
  a.player.onExternalCall = [&](const std::u16string& r) {
    a.calls.push_back(r);
    if (a.calls.size() == 1) b.player.gotoFrame(u"/", 1);
    return std::u16string(u"<null/>");
  };
  ASSERT_TRUE(a.player.gotoFrame(u"/", 1));
  ASSERT_EQ(a.calls.size(), 2u);
  EXPECT_NE(a.calls[1].find(u"second"), std::u16string::npos);
  ASSERT_EQ(b.calls.size(), 1u);
  EXPECT_NE(b.calls[0].find(u"frame2"), std::u16string::npos);
}

}  // namespace
}  // namespace nlx::movie
