#include "nlx/wire/argument_block.h"

#include <gtest/gtest.h>

#include "nlx/wire/command_request.h"
#include "readable.h"

using nlx::wire::buildArgumentBlock;
using nlx::wire::buildCommandRequest;
using nlx::wire::decodeArguments;
using nlx::wire::escapeStringArgument;
using nlx::wire::splitCommandRequest;
using Arguments = std::vector<std::u16string>;

TEST(DecodeArguments, ListShapes) {
  struct Case {
    std::u16string block;
    Arguments arguments;
  } cases[] = {
      {u"", {}},
      {u"\"x\"", {}},  // no marker at all
      {u"&lt;{fern}&gt;&quot;&quot;", {u""}},
      {u"&lt;{fern}&gt;&quot;&quot;,&quot;&quot;", {u"", u""}},
      {u"<{fern}>\"\"", {u"\"\""}},  // unescaped quotes stay
      {u"<{fern}>\"x\"", {u"\"x\""}},
      {u"&lt;{fern}&gt;", {u""}},
      {u"&lt;{fern}&gt;&quot;a@co@b&quot;,&quot;5&quot;", {u"a,b", u"5"}},
      // Text before the marker is not part of the list.
      {u"junk&lt;{fern}&gt;&quot;v&quot;", {u"v"}},
      // The escaped marker wins even when the plain one comes first.
      {u"<{fern}>\"a\"&lt;{fern}&gt;&quot;b&quot;", {u"b"}},
      // Only the first marker starts the list; a later one is argument text.
      {u"&lt;{fern}&gt;&quot;a&lt;{fern}&gt;&quot;", {u"a<{fern}>"}},
      // Commas not escaped by the library split the argument (non-string arguments).
      {u"&lt;{fern}&gt;&quot;1,2,3&quot;", {u"1", u"2", u"3"}},
      // `&quot;` is deleted over the list before anything else is read: what the
      // deletion joins is read as one text, and what it leaves behind stays.
      {u"&lt;{fern}&gt;&quot;@co&quot;@&quot;", {u","}},
      {u"&lt;{fern}&gt;&qu&quot;ot;", {u"&quot;"}},
      {u"&lt;{fern}&gt;&quot;&quot;&quot;,&quot", {u"", u"&quot"}},
      {u"&lt;{fern}&gt;,,", {u"", u"", u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.block));
    EXPECT_EQ(decodeArguments(c.block), c.arguments);
  }
}

// A list kept from an earlier command is read over: no entry or text of the old
// list is left behind, whatever its length.
TEST(DecodeArguments, IntoAListThatHeldOtherArguments) {
  const std::u16string blocks[] = {
      u"&lt;{fern}&gt;&quot;first argument, longer than the rest&quot;,&quot;2&quot;,&quot;@co@&quot;",
      u"&lt;{fern}&gt;&quot;x&quot;",
      u"&lt;{fern}&gt;&quot;a@co@b&quot;,&quot;&quot;,&quot;c&quot;,&quot;d&quot;",
      u"no marker",
      u"&lt;{fern}&gt;&quot;&quot;",
  };
  Arguments list;
  for (const auto& block : blocks) {
    SCOPED_TRACE(readable(block));
    nlx::wire::decodeArgumentsInto(block, list);
    EXPECT_EQ(list, decodeArguments(block));
  }
  Arguments stale{u"old", u"older", u"oldest"};
  nlx::wire::decodeArgumentsInto(u"&lt;{fern}&gt;&quot;new&quot;", stale);
  EXPECT_EQ(stale, Arguments{u"new"});
}

// Each case is one argument as it stands after the list is split; the decoded text
// depends on the order of the replacements.
TEST(DecodeArguments, EscapesUndoneInOrder) {
  struct Case {
    std::u16string wire, decoded;
  } cases[] = {
      {u"@q@c@q@", u"\"c\""},  // single rules would give `@q,q@`
      {u"@c@q@c@", u"\",\""},  // single rules would give `,q,`
      {u"@c@", u","},         {u"@q@", u"\""},        {u"@co@@dq@@amp@", u",\"&"}, {u"&apos;", u"'"},
      {u"&lt;b&gt;", u"<b>"}, {u"@amp@lt;", u"&lt;"},  // `&` decoded last, so a literal `&lt;` survives
      {u"&amp;", u"&amp;"},                            // the control's `&amp;` is not decoded
      {u"@dq@co@", u"@dq,"},                           // `@co@` is looked for before `@dq@`
      {u"@@co@@", u"@,@"},    {u"@q@@q@", u"\"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.wire));
    std::u16string block = u"&lt;{fern}&gt;&quot;" + c.wire + u"&quot;";
    EXPECT_EQ(decodeArguments(block), Arguments{c.decoded});
  }
}

// A backslash before a quote that came over the wire as a bare `"` is dropped with
// it; one before a quote the library escaped is argument text and is kept.
TEST(DecodeArguments, BackslashQuoteOnlyRemovedFromTheWire) {
  EXPECT_EQ(decodeArguments(u"<{fern}>\"a\\\"b\""), Arguments{u"\"ab\""});
  EXPECT_EQ(decodeArguments(u"&lt;{fern}&gt;&quot;a\\@dq@b&quot;"), Arguments{u"a\\\"b"});
  EXPECT_EQ(decodeArguments(u"&lt;{fern}&gt;&quot;x\\@q@&quot;"), Arguments{u"x\\\""});
}

TEST(ArgumentBlock, LibraryLayout) {
  EXPECT_EQ(escapeStringArgument(u"a,b\"c&d"), u"a@co@b@dq@c@amp@d");
  EXPECT_EQ(buildArgumentBlock({}), u"");
  EXPECT_EQ(buildArgumentBlock({u""}), u"<{fern}>\"\"");
  EXPECT_EQ(buildArgumentBlock({u"a@co@b", u"5"}), u"<{fern}>\"a@co@b\",\"5\"");
}

// Script strings survive the whole road: library escaping, the control's request, the
// runtime's splitting and decoding.
TEST(DecodeArguments, ScriptStringsSurviveTheRoundTrip) {
  const Arguments strings[] = {
      {u"PATH"},
      {u""},
      {u"", u""},
      {u"a,b", u"5"},
      {u"say \"hi\"", u"it's", u"<b>&</b>"},
      {u"C:\\Program Files\\x\\"},
      {u"literal &lt; and &amp; and &quot;"},
      {u"{\"name\":\"a\\\"b\",\"list\":[1,2]}"},  // JSON with an escaped quote
      {u"\u00e9\u4e2d\U0001F600", u"tab\tline\nend"},
      {u"'single' \"double\" ,,, &&&"},
  };
  for (const auto& arguments : strings) {
    Arguments escaped;
    for (const auto& argument : arguments) escaped.push_back(escapeStringArgument(argument));
    std::u16string request =
        buildCommandRequest(u"nlx.Application.getEnvVar", {u"000001", buildArgumentBlock(escaped)});
    auto parts = splitCommandRequest(request);
    SCOPED_TRACE(readable(request));
    EXPECT_EQ(parts.formIdText, u"000001");
    EXPECT_EQ(decodeArguments(parts.block), arguments);
  }
}
