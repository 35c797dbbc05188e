#include <gtest/gtest.h>

#include "../avm1/assembler.h"
#include "avm1/text.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/movie_writer.h"
#include "player.h"

namespace nlx::movie {
namespace {

using avm1::test::Asm;

// A movie of one DoAction per frame.
std::vector<uint8_t> movieOf(const std::vector<Asm>& frames, uint8_t version = 8) {
  swf::Header h;
  h.version = version;
  h.frameRate88 = 12 << 8;
  h.frameCount = static_cast<uint16_t>(frames.size());
  h.frameRect = swf::Rect{0, 11000, 0, 8000};
  std::vector<swf::Tag> tags;
  for (auto& f : frames) {
    tags.push_back(swf::makeDoAction(f.bytes));
    tags.push_back(swf::makeShowFrame());
  }
  std::vector<uint8_t> file;
  std::string err;
  EXPECT_TRUE(swf::writeMovie(h, tags, file, err)) << err;
  return file;
}

struct Session {
  Player player;
  std::vector<std::string> lines;
  Session() { player.onTrace = [this](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); }; }
};

TEST(Player, FramesRunInOrderAndLoop) {
  Session r;
  ASSERT_TRUE(r.player.load(movieOf({Asm().str("one").trace(), Asm().str("two").trace()}), u"file:///t.swf"));
  r.player.advanceFrame();
  r.player.advanceFrame();
  EXPECT_EQ(r.lines, (std::vector<std::string>{"one", "two", "one"}));
}

TEST(Player, StopAndGotoFromScript) {
  Session r;
  // frame 1: gotoAndStop(3) via GotoFrame 2; frame 3 traces its number.
  Asm f1;
  f1.withBody(0x81, {2, 0});
  ASSERT_TRUE(r.player.load(movieOf({f1, Asm().str("2").trace(), Asm().str("3").trace().op(0x07)}), u""));
  r.player.advanceFrame();
  r.player.advanceFrame();
  EXPECT_EQ(r.lines, std::vector<std::string>{"3"});
}

TEST(Player, VariablesFlashVarsAndBadMovies) {
  Session r;
  r.player.setFlashVars(u"greeting=hello%20there&n=5");
  ASSERT_TRUE(r.player.load(movieOf({Asm().getVar("greeting").trace().op(0x07)}), u""));
  EXPECT_EQ(r.lines, std::vector<std::string>{"hello there"});
  EXPECT_TRUE(r.player.setVariable(u"_root.x", u"42"));
  std::u16string v;
  EXPECT_TRUE(r.player.getVariable(u"x", v));
  EXPECT_EQ(v, u"42");
  EXPECT_FALSE(r.player.getVariable(u"missing", v));

  Player bad;
  std::vector<std::u16string> errors;
  bad.onError = [&](const std::u16string& e) { errors.push_back(e); };
  EXPECT_FALSE(bad.load({'F', 'W', 'S'}, u""));
  EXPECT_FALSE(errors.empty());
  std::vector<uint8_t> truncated = movieOf({Asm().str("x").trace()});
  truncated.resize(truncated.size() - 6);
  Player cut;
  cut.load(truncated, u"");  // loads what it can, never crashes
}

TEST(Player, ExternalInterfaceBothWays) {
  Session r;
  std::u16string request;
  r.player.onExternalCall = [&](const std::u16string& req) { request = req; return u"<string>ok</string>"; };
  // ExternalInterface.addCallback("echo", null, function(a) { return a + "!" });
  // trace(ExternalInterface.call("host", "a<b"));
  Asm body;
  body.reg(1).str("!").op(0x47).op(0x3E);
  Asm f;
  f.function2("", {"a"}, 2, 0, body);
  Asm prog;
  prog.bytes.insert(prog.bytes.end(), f.bytes.begin(), f.bytes.end());
  prog.null().str("echo").num(3).getVar("flash.external.ExternalInterface").str("addCallback").op(0x52).op(0x17);
  prog.str("a<b").str("host").num(2).getVar("flash.external.ExternalInterface").str("call").op(0x52).trace().op(0x07);
  ASSERT_TRUE(r.player.load(movieOf({prog}), u""));
  EXPECT_EQ(request, u"<invoke name=\"host\" returntype=\"xml\"><arguments><string>a&lt;b</string></arguments></invoke>");
  EXPECT_EQ(r.lines, std::vector<std::string>{"ok"});
  EXPECT_EQ(r.player.callFunction(u"<invoke name=\"echo\" returntype=\"xml\"><arguments><string>hi</string></arguments></invoke>"),
            u"<string>hi!</string>");
  EXPECT_EQ(r.player.callFunction(u"<invoke name=\"nope\" returntype=\"xml\"><arguments></arguments></invoke>"),
            u"<undefined/>");
}

}  // namespace
}  // namespace nlx::movie
