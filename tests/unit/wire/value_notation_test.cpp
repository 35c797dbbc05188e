#include "nlx/wire/value_notation.h"

#include <gtest/gtest.h>

#include "readable.h"

using nlx::wire::readScriptValue;
using nlx::wire::ScriptValue;
using Kind = ScriptValue::Kind;

TEST(ReadScriptValue, Scalars) {
  struct Case {
    std::u16string text;
    Kind kind;
    double number;
    std::u16string string;
  } cases[] = {
      {u"true", Kind::Boolean, 0, u""},
      {u"null", Kind::Null, 0, u""},
      {u"-3.25", Kind::Number, -3.25, u""},
      {u"7.", Kind::Number, 7, u""},
      {u"0012", Kind::Number, 12, u""},
      {u"#1000#", Kind::Date, 1000, u""},
      {u"<*><a>b</a></*>", Kind::Xml, 0, u"<a>b</a>"},
      {u"\"a\\n\\t\\\\\\q\\u0041\"", Kind::String, 0, u"a\n\t\\qA"},
      {u"\"@q@x@q@\"", Kind::String, 0, u"\"x\""},
      {u"  // note\n /* block */ \"x\"", Kind::String, 0, u"x"},
      {u"\"x\" trailing", Kind::String, 0, u"x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.text));
    ScriptValue value = readScriptValue(c.text);
    EXPECT_EQ(value.kind, c.kind);
    EXPECT_EQ(value.number, c.number);
    EXPECT_EQ(value.text, c.string);
  }
}

TEST(ReadScriptValue, Containers) {
  ScriptValue object = readScriptValue(u"{ \"a\" : [1, \"two\", {}], \"b\": false }");
  ASSERT_EQ(object.kind, Kind::Object);
  ASSERT_EQ(object.members.size(), 2u);
  EXPECT_EQ(object.members[0].name, u"a");
  ASSERT_EQ(object.members[0].value.items.size(), 3u);
  EXPECT_EQ(object.members[0].value.items[1].text, u"two");
  EXPECT_EQ(object.members[0].value.items[2].kind, Kind::Object);
  EXPECT_EQ(object.members[1].value.kind, Kind::Boolean);
  EXPECT_EQ(readScriptValue(u"[]").items.size(), 0u);
}

TEST(ReadScriptValue, MalformedTextIsUndefined) {
  const std::u16string texts[] = {
      u"",          u"   ",     u"word",
      u"-",         u"\"open",  u"\"bad\\u12\"",
      u"\"end\\",   u"[1,",     u"[1 2]",
      u"{\"a\" 1}", u"{a:1}",   u"{\"a\":}",
      u"#12",       u"#x#",     u"<*>open",
      u"<b>x</b>",  u"/* open", std::u16string(100000, u'['),  // deep nesting stops at a limit instead of the stack
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(readable(text.substr(0, 40)));
    EXPECT_EQ(readScriptValue(text).kind, Kind::Undefined);
  }
  EXPECT_EQ(readScriptValue(std::u16string(400, u'9')).kind, Kind::Number);  // no throw on overflow
}
