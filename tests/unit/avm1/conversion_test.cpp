// Conversions through the VM: ToString of numbers (whole numbers take a shorter path
// than the general formatter) and ToNumber of text, which depends on the movie version.
#include <gtest/gtest.h>

#include <cmath>

#include "avm1/text.h"
#include "avm1/vm.h"

namespace nlx::avm1 {
namespace {

TEST(ToString, WholeNumbersMatchTheFormatter) {
  Vm vm(8);
  const double cases[] = {
      0,    -0.0,  1,    -1,  9,   10,      100003, -2147483648.0, 4294967296.0, 999999999999999, -999999999999999,
      1e15, -1e15, 1e16, 0.5, NAN, INFINITY};
  for (double n : cases) EXPECT_EQ(utf16ToUtf8(vm.toStr(Value::number(n))->text), utf16ToUtf8(numberToText(n))) << n;
}

TEST(ToNumber, TextReadingDependsOnVersion) {
  struct {
    const char* text;
    double v4, v5, v6;
  } cases[] = {
      {"150", 150, 150, 150},
      {"150a", 150, NAN, NAN},
      {"abc", 0, NAN, NAN},
      {"0x96", 0, NAN, 150},
      {"010", 10, 10, 8},
      {"-010", -10, -10, -8},
      {"019", 19, 19, 19},
      {"2.5", 2.5, 2.5, 2.5},
      {" 12", 12, 12, 12},
      {" 12 ", 12, NAN, NAN},
      {"\r12\r", 12, NAN, NAN},
      {" 010", 10, 10, 10},
      {"037777777777", 37777777777, 37777777777, -1},
      {"-037777777777", -37777777777, -37777777777, 1},
      {"0x1999999981ffffff", 0, NAN, -2113929217},
      {"0x-10", 0, NAN, -16},
      {"0xhello", 0, NAN, NAN},
      {"Infinity", 0, NAN, NAN},
      {"", 0, NAN, NAN},
  };
  for (auto& c : cases) {
    const double want[] = {c.v4, c.v5, c.v6};
    const int versions[] = {4, 5, 6};
    for (int k = 0; k < 3; ++k) {
      Vm vm(versions[k]);
      double got = vm.toNumber(vm.strValue(utf8ToUtf16(c.text)));
      if (std::isnan(want[k])) EXPECT_TRUE(std::isnan(got)) << c.text << " at SWF " << versions[k];
      else EXPECT_EQ(got, want[k]) << c.text << " at SWF " << versions[k];
    }
  }
}

// Strings order by code point: a character past U+FFFF (a surrogate pair) sorts after
// every character of the basic plane, while the rest keep UTF-16 unit order.
TEST(StringOrder, ByCodePoint) {
  struct {
    std::u16string a, b;
    bool less;
  } cases[] = {
      {u"A", u"B", true},
      {u"B", u"A", false},
      {u"A", u"AB", true},
      {u"", u"A", true},
      {u"A", u"A", false},
      {u"\uFF61", u"\xD800\xDC02", true},
      {u"\xD800\xDC02", u"\uFF61", false},
      {u"\uE000", u"\xDBFF", true},
      {u"\uD7FF", u"\xD800", true},
      {u"\xD800\xDC00", u"\xD800\xDC01", true},
      {u"\xDC00", u"\xD800", false},
  };
  for (auto& c : cases) EXPECT_EQ(codePointLess(c.a, c.b), c.less) << utf16ToUtf8(c.a) << " < " << utf16ToUtf8(c.b);
}

TEST(ToPrimitive, ObjectsWithoutMethods) {
  // The bare _global has neither toString nor valueOf: text is "[type Object]", it equals
  // null and undefined, and its __proto__ reads as undefined.
  Vm vm(6);
  Value g = Value::object(vm.global);
  EXPECT_EQ(utf16ToUtf8(vm.toStr(g)->text), "[type Object]");
  EXPECT_TRUE(vm.looseEquals(g, Value::null()));
  EXPECT_TRUE(vm.looseEquals(Value::undefined(), g));
  Value proto;
  ASSERT_TRUE(vm.getMember(vm.global, vm.s___proto__, proto));
  EXPECT_TRUE(proto.isUndefined());
  // An ordinary object keeps valueOf from Object.prototype and is not null.
  Value o = Value::object(vm.newObject());
  EXPECT_FALSE(vm.looseEquals(o, Value::null()));
  EXPECT_EQ(utf16ToUtf8(vm.toStr(o)->text), "[object Object]");
}

}  // namespace
}  // namespace nlx::avm1
