// _quality and _highquality: one player-wide setting, names taken in any case, numbers
// mapped to names, unknown names ignored; the host reads and sets the same one.
#include <gtest/gtest.h>

#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"
#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

TEST(QualityTest, ScriptsSetOneSettingByNameOrNumber) {
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"trace(_quality + \" \" + _highquality);", "HIGH 1"},
      {"_quality = \"low\"; trace(_quality + \" \" + _highquality);", "LOW 0"},
      {"_quality = \"AutoHigh\"; trace(_quality);", "HIGH"},
      {"_quality = \"best\"; trace(_quality + \" \" + _highquality);", "BEST 2"},
      {"_quality = \"sharp\"; trace(_quality);", "HIGH"},
      {"_highquality = 0; trace(_quality);", "LOW"},
      {"var c = createEmptyMovieClip(\"c\", 1); c._quality = \"MEDIUM\"; trace(_quality + \" \" + c._quality);",
       "MEDIUM MEDIUM"},
  };
  for (const Case& c : cases) EXPECT_EQ(traceOf(c.script), std::vector<std::string>{c.expected}) << c.script;
}

TEST(QualityTest, TheHostSetsWhatScriptsRead) {
  std::vector<asc::Token> tokens =
      asc::tokenizeText("#movie version=8\nvar q = _quality;\nstop();\n", "quality_test.as");
  std::vector<uint8_t> movie = asc::buildMovie(asc::parseProgram(tokens), asc::MovieOverrides{});
  Player player;
  player.setQuality(u"low");
  ASSERT_TRUE(player.load(movie, u"file:///t.swf"));
  std::u16string q;
  ASSERT_TRUE(player.getVariable(u"q", q));
  EXPECT_EQ(q, u"LOW");
  player.setVariable(u"_quality", u"BEST");
  EXPECT_EQ(player.quality(), u"BEST");
}

}  // namespace
}  // namespace nlx::movie
