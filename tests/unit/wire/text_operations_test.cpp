#include "nlx/wire/text_operations.h"

#include <gtest/gtest.h>

#include "readable.h"

using nlx::wire::formatArray;
using nlx::wire::joinText;
using nlx::wire::quoteInner;
using nlx::wire::replaceAll;
using nlx::wire::splitText;
using nlx::wire::stripQuotes;
using Pieces = std::vector<std::u16string>;

TEST(SplitText, KeepsEveryEmptyPiece) {
  struct Case {
    std::u16string text, delimiter;
    Pieces pieces;
  } cases[] = {
      {u"a,,b,", u",", {u"a", u"", u"b", u""}},
      {u",a", u",", {u"", u"a"}},
      {u"", u",", {u""}},
      {u",", u",", {u"", u""}},
      {u"abc", u",", {u"abc"}},
      {u"abc", u"", {u"abc"}},
      {u"a{}b{}{}c", u"{}", {u"a", u"b", u"", u"c"}},
      // Scanning goes on after a whole delimiter: `{}}` holds one `{}` and a `}`.
      {u"x{}}y", u"{}", {u"x", u"}y"}},
      {u"@:@{}@:@{}@", u"@:@{}@", {u"", u":@{}@"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.text) + " at " + readable(c.delimiter));
    EXPECT_EQ(splitText(c.text, c.delimiter), c.pieces);
  }
}

TEST(JoinText, SeparatorOnlyBetweenNeighbours) {
  EXPECT_EQ(joinText({u"a"}, u"!}}v{}!"), u"a");
  EXPECT_EQ(joinText({u"a", u"", u"b"}, u","), u"a,,b");
  EXPECT_EQ(joinText({u""}, u","), u"");
  EXPECT_EQ(joinText({}, u","), u"");
  // Split and join are inverse for any text.
  std::u16string text = u",x,,y,";
  EXPECT_EQ(joinText(splitText(text, u","), u","), text);
}

TEST(ReplaceAll, DoesNotCascadeIntoInsertedText) {
  struct Case {
    std::u16string text, from, to, result;
  } cases[] = {
      {u"aaa", u"a", u"aa", u"aaaaaa"},
      {u"\"x\"", u"\"", u"@q@", u"@q@x@q@"},
      {u"@q@q@", u"@q@", u"\"", u"\"q@"},
      {u"abcabc", u"bc", u"", u"aa"},
      {u"none here", u"zz", u"y", u"none here"},
      {u"", u"a", u"b", u""},
      // Replacing `a` by `ba` must not find the `a` it just inserted again.
      {u"aa", u"a", u"ba", u"baba"},
      {u"\\\\", u"\\", u"\\\\", u"\\\\\\\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.text));
    EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.result);
  }
  EXPECT_EQ(replaceAll(u"abc", u"", u"x"), u"abc");  // no endless loop on an empty pattern
}

TEST(StripQuotes, RemovesOneEnclosingPair) {
  struct Case {
    std::u16string text, result;
  } cases[] = {
      {u"\"abc\"", u"abc"}, {u"\"\"", u""},       {u"\"", u"\""}, {u"\"\"x\"\"", u"\"x\""},
      {u"\"abc", u"\"abc"}, {u"abc\"", u"abc\""}, {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.text));
    EXPECT_EQ(stripQuotes(c.text), c.result);
  }
}

TEST(QuoteInner, ReplacesEveryQuoteOfAnEnclosedText) {
  struct Case {
    std::u16string text, result;
  } cases[] = {
      {u"\"say \"hi\"\"", u"@q@say @q@hi@q@@q@"},
      {u"\"\"", u"@q@@q@"},
      {u"\"", u"@q@"},
      {u"say \"hi\"", u"say \"hi\""},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.text));
    EXPECT_EQ(quoteInner(c.text), c.result);
  }
}

TEST(FormatArray, BuildsArrayNotation) {
  struct Case {
    std::u16string text, delimiter, result;
  } cases[] = {
      {u"a;b", u";", u"[\"a\",\"b\"]"},
      {u"", u";", u"[]"},
      {u"\"a;b\"", u";", u"[\"a\",\"b\"]"},
      {u"x", u";", u"[\"x\"]"},
      {u"a;;", u";", u"[\"a\",\"\",\"\"]"},
      {u"say \"hi\"|C:\\x", u"|", u"[\"say @q@hi@q@\",\"C:\\x\"]"},
      // Only the enclosing pair of the whole text is stripped, not one per piece.
      {u"\"a\";\"b\"", u";", u"[\"a@q@\",\"@q@b\"]"},
      {u"\"\"", u";", u"[\"\"]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(readable(c.text));
    EXPECT_EQ(formatArray(c.text, c.delimiter), c.result);
  }
}
