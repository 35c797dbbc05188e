#include "nlx/wire/command_request.h"

#include <gtest/gtest.h>

#include "nlx/wire/xml_text.h"
#include "readable.h"

using nlx::wire::buildCommandRequest;
using nlx::wire::splitCommandRequest;

TEST(SplitCommandRequest, PiecesFoundBySearch) {
  struct Case {
    std::u16string request, name, formId, block;
  } cases[] = {
      {u"<invoke name=\"nlx.Application.getEnvVar\" returntype=\"xml\"><arguments><string>000001</string>"
       u"<string>&lt;{fern}&gt;&quot;PATH&quot;</string></arguments></invoke>",
       u"nlx.Application.getEnvVar", u"000001", u"&lt;{fern}&gt;&quot;PATH&quot;"},
      // The start-up probe carries a single null argument.
      {u"<invoke name=\"nlx.hasEI\" returntype=\"xml\"><arguments><null/></arguments></invoke>", u"nlx.hasEI", u"",
       u""},
      {u"<invoke name=\"nlx.initforms\" returntype=\"xml\"><arguments><string>000002</string></arguments></invoke>",
       u"nlx.initforms", u"000002", u""},
      {u"<invoke name=\"x\" returntype=\"xml\"><arguments><string></string><string></string></arguments></invoke>",
       u"x", u"", u""},
      // Cut-off requests: whatever is incomplete is empty.
      {u"", u"", u"", u""},
      {u"<invoke name=\"nlx.a", u"", u"", u""},
      {u"<invoke name=\"\"", u"", u"", u""},
      {u"<invoke name=\"n\"><arguments><string>000001", u"n", u"", u""},
      {u"<invoke name=\"n\"><arguments><string>000001</string><string>&lt;{fern}", u"n", u"000001", u""},
      {u"<string>1</string><string>", u"", u"1", u""},
      {u"</string><string>1</string>", u"", u"1", u""},
      // The block is looked for after the form id's closing tag, not after its opening.
      {u"<string>1<string>2</string><string>3</string>", u"", u"1<string>2", u"3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.request));
    auto parts = splitCommandRequest(c.request);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.formIdText, c.formId);
    EXPECT_EQ(parts.block, c.block);
  }
}

TEST(BuildCommandRequest, EscapesLikeTheControl) {
  EXPECT_EQ(buildCommandRequest(u"nlx.Application.getEnvVar", {u"000001", u"<{fern}>\"PATH\""}),
            u"<invoke name=\"nlx.Application.getEnvVar\" returntype=\"xml\"><arguments><string>000001</string>"
            u"<string>&lt;{fern}&gt;&quot;PATH&quot;</string></arguments></invoke>");
  EXPECT_EQ(buildCommandRequest(u"n", {}), u"<invoke name=\"n\" returntype=\"xml\"><arguments></arguments></invoke>");
}

TEST(XmlText, EscapeAndUnescapeAreInverse) {
  EXPECT_EQ(nlx::wire::escapeXmlText(u"<a href='x'>&\"</a>"), u"&lt;a href=&apos;x&apos;&gt;&amp;&quot;&lt;/a&gt;");
  EXPECT_EQ(nlx::wire::unescapeXmlText(u"&amp;lt; &lt;&gt;&quot;&apos;&amp; &unknown; & &lt"),
            u"&lt; <>\"'& &unknown; & &lt");
  std::u16string text = u"&&amp;<<>\"'x";
  EXPECT_EQ(nlx::wire::unescapeXmlText(nlx::wire::escapeXmlText(text)), text);
}
