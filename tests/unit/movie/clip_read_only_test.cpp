// Writing a clip's read-only display properties changes nothing, _lockroot included.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

std::vector<std::string> traceOf(const std::string& source) {
  std::vector<asc::Token> tokens = asc::tokenizeText("#movie version=8\n" + source, "readonly.as");
  std::vector<uint8_t> swf = asc::buildMovie(asc::parseProgram(tokens), asc::MovieOverrides{});
  Player player;
  std::vector<std::string> lines;
  player.onTrace = [&](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
  EXPECT_TRUE(player.load(swf, u"file:///readonly.swf"));
  player.advanceFrame();
  return lines;
}

TEST(ClipReadOnly, WritesLeaveTheClipAsItWas) {
  for (const char* prop : {"_currentframe", "_totalframes", "_framesloaded", "_target", "_droptarget", "_url"}) {
    SCOPED_TRACE(prop);
    std::string script = std::string("var c = _root.createEmptyMovieClip(\"c\", 1); var before = c.") + prop +
                         "; c." + prop + " = \"x\"; trace(c._lockroot + \" \" + (c." + prop + " == before));";
    EXPECT_EQ(traceOf(script), std::vector<std::string>{"false true"});
  }
}

}  // namespace
}  // namespace nlx::movie
