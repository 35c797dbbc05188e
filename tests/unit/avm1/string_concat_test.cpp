// Strings built by repeated concatenation are joined lazily: their text, length,
// comparisons and survival across collections must match plain strings.
#include <gtest/gtest.h>

#include "avm1/vm.h"

namespace nlx::avm1 {
namespace {

TEST(StringConcat, LongChainsReadAsPlainText) {
  Vm vm(8);
  Str* piece = vm.str(u"abcdefghij");
  Str* s = vm.str(u"");
  std::u16string expected;
  // Deep enough that a recursive join would overflow the native stack.
  for (int i = 0; i < 200000; ++i) {
    s = vm.heap.concat(s, piece);
    expected += piece->text.get();
  }
  EXPECT_EQ(s->text.size(), expected.size());
  EXPECT_TRUE(s->text == expected);
  EXPECT_EQ(s->text[12], u'c');
  EXPECT_EQ(s->text.substr(0, 3), u"abc");
}

TEST(StringConcat, PartsSurviveCollectionAndStayIndependent) {
  Vm vm(8);
  Value keep[3];
  vm.rootProviders.push_back([&](Tracer& t) {
    for (auto& v : keep) t.mark(v);
  });
  Str* base = vm.str(std::u16string(100, u'x'));
  keep[0] = Value::string(base);
  keep[1] = Value::string(vm.heap.concat(base, vm.str(u"-tail-that-makes-it-long-enough")));
  keep[2] = Value::string(vm.heap.concat(keep[1].s, keep[1].s));
  vm.collect();
  for (int i = 0; i < 3; ++i) vm.collect();  // the parts of the unjoined ropes stay alive
  EXPECT_EQ(keep[0].s->text.size(), 100u);
  EXPECT_EQ(keep[2].s->text.size(), 2 * keep[1].s->text.size());
  EXPECT_TRUE(keep[2].s->text == keep[1].s->text.get() + keep[1].s->text.get());
  // Empty operands give back the other string unchanged.
  EXPECT_EQ(vm.heap.concat(base, vm.s_empty), base);
  EXPECT_EQ(vm.heap.concat(vm.s_empty, base), base);
}

TEST(StringConcat, ScriptAdditionAndComparison) {
  Vm vm(8);
  Value a = vm.strValue(std::u16string(70, u'a'));
  Value b = vm.atomValue(u"b");
  Value ab = vm.add(a, b);
  Value ab2 = vm.add(a, b);
  EXPECT_TRUE(vm.strictEquals(ab, ab2));
  EXPECT_TRUE(vm.looseEquals(ab, ab2));
  Value less = vm.lessThan(ab, vm.add(a, vm.atomValue(u"c")));
  ASSERT_TRUE(less.isBoolean());
  EXPECT_TRUE(less.b);
  EXPECT_EQ(vm.atom(ab.s), vm.atom(std::u16string(70, u'a') + u"b"));
}

}  // namespace
}  // namespace nlx::avm1
