// Character formats of text fields (TextFormat, get/set of formats over ranges, the
// new-text format, textColor) and the fixed text metric behind textWidth/textHeight.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

std::vector<std::string> traceOf(const std::string& script) {
  std::vector<asc::Token> tokens = asc::tokenizeText("#movie version=8\n" + script, "text_format_test.as");
  std::vector<uint8_t> movie = asc::buildMovie(asc::parseProgram(tokens), asc::MovieOverrides{});
  Player player;
  std::vector<std::string> lines;
  player.onTrace = [&](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
  EXPECT_TRUE(player.load(movie, u"file:///t.swf"));
  player.advanceFrame();
  return lines;
}

TEST(TextFormat, NewObjectTakesArgumentsInOrderAndLeavesTheRestNull) {
  auto lines = traceOf(R"(
    var f = new TextFormat("Arial", 20.5, -11, true);
    trace(f.font + " " + f.size + " " + f.color + " " + f.bold + " " + f.italic + " " + f.align);
    f.size = undefined; f.align = "RIGHT"; f.display = "x";
    trace(f.size + " " + f.align + " " + f.display);
    f.align = "nowhere"; f.size = NaN;
    trace(f.align + " " + f.size);
  )");
  EXPECT_EQ(lines, (std::vector<std::string>{"Arial 20 4294967285 true null null", "null right block",
                                             "right -2147483648"}));
}

TEST(TextFormat, RangesMergeAndOnlySetFieldsApply) {
  auto lines = traceOf(R"(
    createTextField("t", 1, 0, 0, 100, 20);
    t.text = "abcd";
    var bold = new TextFormat(); bold.bold = true;
    t.setTextFormat(1, 3, bold);
    trace(t.getTextFormat().bold + " " + t.getTextFormat(1, 3).bold + " " + t.getTextFormat(0).bold);
    trace(t.getTextFormat().font + " " + t.getTextFormat().size);
    var big = new TextFormat(); big.size = 30; big.align = "nowhere";
    t.setTextFormat(big);
    trace(t.getTextFormat(2).size + " " + t.getTextFormat(2).bold + " " + t.getTextFormat().align);
    trace(t.getNewTextFormat().size + " " + t.getNewTextFormat().bold);
    t.text = "xy";
    trace(t.getTextFormat().size + " " + t.getTextFormat().bold);
  )");
  EXPECT_EQ(lines, (std::vector<std::string>{"null true false", "Times New Roman 12", "30 true left", "12 false",
                                             "12 false"}));
}

TEST(TextFormat, TextColorIsTheNewTextColourAndRecoloursTheText) {
  auto lines = traceOf(R"(
    createTextField("t", 1, 0, 0, 100, 20);
    t.text = "ab";
    t.textColor = 0x404040;
    trace(t.getTextFormat().color + " " + t.getNewTextFormat().color);
    var red = new TextFormat(); red.color = 0xFF0000;
    t.setTextFormat(red);
    trace(t.textColor + " " + t.getTextFormat().color);
    t.setNewTextFormat(red);
    trace(t.textColor);
  )");
  EXPECT_EQ(lines, (std::vector<std::string>{"4210752 4210752", "4210752 16711680", "16711680"}));
}

TEST(TextFormat, TextMetricIsFixedPerSizeAndEmptyTextMeasuresZero) {
  auto lines = traceOf(R"(
    createTextField("t", 1, 0, 0, 100, 20);
    trace(t.textWidth + " " + t.textHeight);
    t.text = "abcd";
    trace(t.textWidth + " " + t.textHeight);
    t.text = "ab\ncdef\n";
    trace(t.textWidth + " " + t.textHeight);
  )");
  EXPECT_EQ(lines, (std::vector<std::string>{"0 0", "24 14", "24 28"}));
}

}  // namespace
}  // namespace nlx::movie
