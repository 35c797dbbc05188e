// The plain text an HTML text field shows for its source.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "text_html.h"

namespace nlx::movie {
namespace {

TEST(HtmlToText, TagsBreaksEntitiesAndWhiteSpace) {
  struct Case {
    const char* html;
    bool condense;
    const char* text;
  };
  const Case cases[] = {
      {"<p align=\"left\"></p>", false, ""},
      {"<P>line 1</P><P>line 2</P>", false, "line 1\rline 2"},
      {"a<br>b<BR/>c", false, "a\rb\rc"},
      {"open<p>next", false, "open\rnext"},
      {"<b>bold</b> <font face=\"x\">face</font>", false, "bold face"},
      {"&amp;&lt;&gt;&quot;&apos;", false, "&<>\"'"},
      {"&#65;&#x42;&#X63;", false, "ABc"},
      {"&unknown; &#xZZ; & alone", false, "&unknown; &#xZZ; & alone"},
      {"&#70000;", false, "&#70000;"},
      {"line\nbreak", false, "line\rbreak"},
      {"  a \n\t b  ", true, " a b "},
      {"<b>test</b> \n", true, "test"},
      {" \n<b> </b> ", true, ""},
      {"\n <p>t\ne s\tt </p> \n", true, "t e s t "},
      {"cut <b", false, "cut "},
  };
  for (const Case& c : cases) {
    std::u16string got = htmlToText(avm1::utf8ToUtf16(c.html), c.condense, false);
    EXPECT_EQ(avm1::utf16ToUtf8(got), c.text) << c.html;
  }
}

TEST(HtmlToText, NonBreakingSpaceIsItsOwnCharacter) { EXPECT_EQ(htmlToText(u"a&nbsp;b", false, false), u"a\u00A0b"); }

TEST(HtmlToText, OnlyMultilineFieldsKeepTheLastParagraphBreak) {
  EXPECT_EQ(htmlToText(u"<p>a</p>", false, false), u"a");
  EXPECT_EQ(htmlToText(u"<p>a</p>", false, true), u"a\r");
  EXPECT_EQ(htmlToText(u"<p></p>", false, true), u"\r");
  EXPECT_EQ(htmlToText(u"a\nb", false, true), u"a\rb");
}

}  // namespace
}  // namespace nlx::movie
