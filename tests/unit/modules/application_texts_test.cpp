#include "nlx/application/application_texts.h"

#include <gtest/gtest.h>

#include "nlx/wire/result_encoding.h"
#include "nlx/wire/value_notation.h"
#include "nlx/wire/xml_text.h"

namespace nlx::application {
namespace {

TEST(CommandLineArgument, OnlyIndicesPastTheProgramPathAnswerAValue) {
  const std::vector<std::u16string> argv = {u"C:\\app\\projector.exe", u"a b", u"x\"y"};
  struct Case {
    std::u16string index;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"1", u"\"a b\""},                          // quoted on the command line, kept whole
      {u"2", u"\"x\"y\""},                         // values are not escaped
      {u" +1xyz", u"\"a b\""},                     // leading number
      {u"0", u"\"\""},                             // the program path is never given
      {u"-1", u"\"\""},          {u"3", u"\"\""},  // index == argc
      {u"abc", u"\"\""},                           // no number reads as 0
      {u"99999999999", u"\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commandLineArgumentResult(argv, c.index), c.expected) << std::string(c.index.begin(), c.index.end());
  }
  EXPECT_EQ(commandLineArgumentResult({}, u"1"), u"\"\"");
}

TEST(EnvironmentValue, BackslashesDoubledAndEmptyMeansNoQuotes) {
  EXPECT_EQ(environmentValueResult(u"C:\\x"), u"\"C:\\\\x\"");
  EXPECT_EQ(environmentValueResult(u"\\\\srv\\"), u"\"\\\\\\\\srv\\\\\"");
  EXPECT_EQ(environmentValueResult(u"plain"), u"\"plain\"");
  EXPECT_EQ(environmentValueResult(u""), u"");
}

TEST(VariableValue, QuotedWithInnerQuotesMarkedOnlyForQuotedValues) {
  EXPECT_EQ(variableResult(u"\"hi\""), u"\"@q@hi@q@\"");
  EXPECT_EQ(variableResult(u"a\"b"), u"\"a\"b\"");
  EXPECT_EQ(variableResult(u""), u"\"\"");
  EXPECT_EQ(variableResult(u"nlx_notfound"), u"\"nlx_notfound\"");
  EXPECT_EQ(variableResult(u"value"), u"\"value\"");
}

// What a movie reading nlx.Application.title gets: the answer encoded by the bridge, the
// entities decoded by the control, the value read by the script library.
std::u16string titleAsTheMovieReadsIt(const std::u16string& title) {
  const std::u16string element = wire::encodeResult(titleResult(title));
  const std::u16string inner = element.substr(8, element.size() - 8 - 9);  // between <string> and </string>
  const wire::ScriptValue value = wire::readScriptValue(wire::unescapeXmlText(inner));
  return value.kind == wire::ScriptValue::Kind::String ? value.text : u"<not a string>";
}

TEST(TitleValue, EveryTitleReadsBackUnchanged) {
  struct Case {
    std::u16string title;
    std::u16string result;  // the method's answer before the bridge encodes it
  };
  const Case cases[] = {
      {u"Show", u"\"Show\""},
      {u"", u"\"\""},
      {u"say \"hi\" now", u"\"say \"hi\" now\""},
      {u"\"quoted\"", u"\"@q@quoted@q@\""},  // a quoted title keeps its quotes
      {u"\"open", u"\"\"open\""},
      {u"C:\\tmp\\new", u"\"C:\\tmp\\new\""},  // backslashes: doubled by the bridge only
      {u"<b>a & b</b>", u"\"<b>a & b</b>\""},
      {u"[list]", u"\"[list]\""},
      {u"nlx_notfound", u"\"nlx_notfound\""},  // a title, not the missing-variable marker
      {u"Titre \u00e9t\u00e9", u"\"Titre \u00e9t\u00e9\""},
  };
  for (const Case& c : cases) {
    const std::string label(c.title.begin(), c.title.end());
    EXPECT_EQ(titleResult(c.title), c.result) << label;
    EXPECT_EQ(titleAsTheMovieReadsIt(c.title), c.title) << label;
  }
}

TEST(FormNames, ArrayNotation) {
  EXPECT_EQ(formNamesResult({}), u"[]");
  EXPECT_EQ(formNamesResult({u"main"}), u"[\"main\"]");
  EXPECT_EQ(formNamesResult({u"main", u"tools", u"a\"b"}), u"[\"main\",\"tools\",\"a@q@b\"]");
}

TEST(FileName, PartAfterTheLastBackslash) {
  EXPECT_EQ(fileNameOfPath(u"C:\\dir\\sub\\app.exe"), u"app.exe");
  EXPECT_EQ(fileNameOfPath(u"app.exe"), u"app.exe");
  EXPECT_EQ(fileNameOfPath(u"C:\\dir\\"), u"");
}

TEST(PrintedLines, CarriageReturnsSeparateLineFeedsDoNot) {
  EXPECT_EQ(printedLines(u"a\rb\r\rc"), (std::vector<std::u16string>{u"a", u"b", u"", u"c"}));
  EXPECT_EQ(printedLines(u"a\nb"), (std::vector<std::u16string>{u"a\nb"}));
  EXPECT_EQ(printedLines(u""), (std::vector<std::u16string>{u""}));
}

}  // namespace
}  // namespace nlx::application
