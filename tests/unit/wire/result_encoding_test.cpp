#include "nlx/wire/result_encoding.h"

#include <gtest/gtest.h>

#include "nlx/wire/text_operations.h"
#include "nlx/wire/value_notation.h"
#include "nlx/wire/xml_text.h"
#include "readable.h"

using nlx::wire::encodeResult;
using nlx::wire::readScriptValue;
using nlx::wire::ScriptValue;
using nlx::wire::unescapeXmlText;

TEST(EncodeResult, StepsInOrder) {
  struct Case {
    std::u16string result, encoded;
  } cases[] = {
      {u"", u"<string></string>"},
      {u"\"", u"<string>&quot;</string>"},
      {u"\"\"", u"<string>&quot;&quot;</string>"},
      {u"\"say \"hi\"\"", u"<string>&quot;say @q@hi@q@&quot;</string>"},
      {u"\"C:\\x\"", u"<string>&quot;C:\\\\x&quot;</string>"},
      {u"[\"x\",\"y\"]", u"<string>[&quot;x&quot;,&quot;y&quot;]</string>"},
      // Either bracket alone marks a list whose quotes are kept.
      {u"[\"x\"", u"<string>[&quot;x&quot;</string>"},
      {u"\"x\"]", u"<string>&quot;x&quot;]</string>"},
      {u"a\"b", u"<string>a@q@b</string>"},
      {u"true", u"<string>true</string>"},
      {u"-12.5", u"<string>-12.5</string>"},
      {u"000000", u"<string>000000</string>"},
      {u"<b>", u"<string>&lt;b&gt;</string>"},
      {u"Main<{!f!}>standard<{!f!!}>", u"<string>Main&lt;{!f!}&gt;standard&lt;{!f!!}&gt;</string>"},
      // `&` is escaped so the control hands it back unchanged.
      {u"\"a & b\"", u"<string>&quot;a &amp; b&quot;</string>"},
      {u"\"&lt;\"", u"<string>&quot;&amp;lt;&quot;</string>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.result));
    EXPECT_EQ(encodeResult(c.result), c.encoded);
  }
}

// What the script library reads: the control strips the element and decodes the
// entities, then the library reads one value.
static ScriptValue asReadByTheLibrary(std::u16string_view result) {
  std::u16string encoded = encodeResult(result);
  std::u16string_view inner(encoded);
  inner.remove_prefix(8);
  inner.remove_suffix(9);
  return readScriptValue(unescapeXmlText(inner));
}

TEST(EncodeResult, StringsReadBackAsTheMethodMeantThem) {
  struct Case {
    std::u16string result, read;
  } cases[] = {
      {u"\"say \"hi\"\"", u"say \"hi\""},
      {u"\"C:\\t\"", u"C:\\t"},  // backslash and t, not a tab
      {u"\"C:\\Apps\\Show\\\"", u"C:\\Apps\\Show\\"},
      {u"\"\"", u""},
      {u"\"a & b\"", u"a & b"},
      {u"\"&lt;tag&gt; &amp;\"", u"&lt;tag&gt; &amp;"},
      {u"\"<x y='1'/>\"", u"<x y='1'/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.result));
    ScriptValue value = asReadByTheLibrary(c.result);
    ASSERT_EQ(value.kind, ScriptValue::Kind::String);
    EXPECT_EQ(value.text, c.read);
  }
}

TEST(EncodeResult, ListsAndBareValuesReadBack) {
  ScriptValue list = asReadByTheLibrary(u"[\"x\",\"say @q@hi@q@\",\"C:\\\\\"]");
  ASSERT_EQ(list.kind, ScriptValue::Kind::Array);
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items[0].text, u"x");
  EXPECT_EQ(list.items[1].text, u"say \"hi\"");
  EXPECT_EQ(list.items[2].text, u"C:\\\\");

  EXPECT_EQ(asReadByTheLibrary(u"true").kind, ScriptValue::Kind::Boolean);
  EXPECT_EQ(asReadByTheLibrary(u"42").number, 42);
  EXPECT_EQ(asReadByTheLibrary(u"").kind, ScriptValue::Kind::Undefined);
  EXPECT_EQ(asReadByTheLibrary(u"nlx_notfound").kind, ScriptValue::Kind::Undefined);
  EXPECT_EQ(asReadByTheLibrary(u"\"").kind, ScriptValue::Kind::Undefined);
}

// The steps written out one by one, each a whole pass over the text.
static std::u16string encodeResultStepByStep(std::u16string r) {
  using nlx::wire::replaceAll;
  r = replaceAll(r, u"&", u"&amp;");
  if (!r.empty() && r.front() == u'"') r.replace(0, 1, u"&quot;");
  if (!r.empty() && r.back() == u'"') {
    r.pop_back();
    r += u"&quot;";
  }
  if (!(!r.empty() && r.front() == u'[') && !(!r.empty() && r.back() == u']')) r = replaceAll(r, u"\"", u"@q@");
  r = replaceAll(r, u"<", u"&lt;");
  r = replaceAll(r, u">", u"&gt;");
  r = replaceAll(r, u"\"", u"&quot;");
  r = replaceAll(r, u"\\", u"\\\\");
  return u"<string>" + r + u"</string>";
}

// Every text of up to five characters over the characters the steps look at.
TEST(EncodeResult, SinglePassMatchesTheStepsOnEveryShortText) {
  const std::u16string alphabet = u"\"[]&<>\\a";
  std::vector<std::u16string> texts{u""};
  for (size_t begin = 0, length = 1; length <= 5; ++length) {
    size_t end = texts.size();
    for (size_t i = begin; i < end; ++i)
      for (char16_t c : alphabet) texts.push_back(texts[i] + c);
    begin = end;
  }
  for (const auto& text : texts) { ASSERT_EQ(encodeResult(text), encodeResultStepByStep(text)) << readable(text); }
}
