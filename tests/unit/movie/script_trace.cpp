#include "script_trace.h"

#include <gtest/gtest.h>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie::test {

std::vector<std::string> traceOf(int version, const std::string& script) {
  std::string text = "#movie version=" + std::to_string(version) + "\n" + script;
  std::vector<asc::Token> tokens = asc::tokenizeText(text, "script.as");
  std::vector<uint8_t> swf = asc::buildMovie(asc::parseProgram(tokens), asc::MovieOverrides{});
  Player player;
  std::vector<std::string> lines;
  player.onTrace = [&](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
  EXPECT_TRUE(player.load(swf, u"file:///script.swf"));
  player.advanceFrame();
  return lines;
}

}  // namespace nlx::movie::test
