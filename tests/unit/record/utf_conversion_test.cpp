#include "nlx/common/utf_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace nlx {
namespace {

// The decoding MultiByteToWideChar(CP_UTF8, 0, ...) gives (observed under Wine).
TEST(Utf8ToUtf16, DecodesLikeTheWindowsConversion) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"empty", "", u""},
      {"ascii and zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"four-byte gives a pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"highest scalar", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"stray continuation", "\x80x", u"\uFFFDx"},
      {"C0 never leads",
       "\xC0\x80"
       "A",
       u"\uFFFD\uFFFDA"},
      {"overlong three-byte swallows its second byte",
       "\xE0\x80\x80"
       "A",
       u"\uFFFD\uFFFDA"},
      {"encoded surrogate",
       "\xED\xA0\x80"
       "A",
       u"\uFFFD\uFFFDA"},
      {"above U+10FFFF",
       "\xF4\x90\x80\x80"
       "A",
       u"\uFFFD\uFFFD\uFFFDA"},
      {"lead broken by ascii",
       "\xF0"
       "ABCD",
       u"\uFFFDABCD"},
      {"sequence broken by ascii",
       "\xE2\x82"
       "A",
       u"\uFFFDA"},
      {"broken by a new lead", "\xE2\xC3\xA9", u"\uFFFD\u00E9"},
      {"cut at the end", "ab\xF0\x9F\x98", u"ab\uFFFD"},
      {"a lead too close to the end takes the rest",
       "\xE1"
       "A",
       u"\uFFFD"},
      {"five-byte leads are single bytes",
       "\xF8\x80\x80\x80\x80"
       "A",
       u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDA"},
      {"never valid bytes", "\xFE\xFF\xF5", u"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(common::utf8ToUtf16(c.bytes), c.text);
  }
}

TEST(Utf16ToUtf8, EncodesAndReplacesLoneSurrogates) {
  EXPECT_EQ(common::utf16ToUtf8(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(common::utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(common::utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
  const std::u16string all = u"mixed \u00FC\u4E2D\U00010348 text";
  EXPECT_EQ(common::utf8ToUtf16(common::utf16ToUtf8(all)), all);
}

}  // namespace
}  // namespace nlx
