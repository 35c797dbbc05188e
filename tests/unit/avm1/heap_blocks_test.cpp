// Cells live in blocks the heap reuses once collected: cells kept across collections
// must read back unchanged while their freed neighbours' blocks are made into new
// cells of other kinds.
#include <gtest/gtest.h>

#include "avm1/builtin_types.h"
#include "avm1/vm.h"

namespace nlx::avm1 {
namespace {

TEST(HeapBlocks, KeptCellsSurviveReuseOfFreedOnes) {
  Vm vm(8);
  std::vector<Value> keep;
  vm.rootProviders.push_back([&](Tracer& t) {
    for (auto& v : keep) t.mark(v);
  });
  const size_t before = vm.heap.cellCount();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3000; ++i) {
      // Strings, plain objects and arrays are cells of different sizes.
      Value str = vm.strValue(u"s" + std::u16string(static_cast<size_t>(i % 40), u'x'));
      Object* o = vm.newObject();
      vm.setMember(o, vm.atom(u"n"), Value::number(round * 10000 + i));
      Object* a = vm.newArray({str, Value::object(o)});
      if (i % 3 == 0) keep.push_back(Value::object(a));
    }
    vm.collect();
  }
  EXPECT_EQ(keep.size(), 3000u);
  for (size_t k = 0; k < keep.size(); ++k) {
    const int round = static_cast<int>(k / 1000), i = static_cast<int>(k % 1000) * 3;
    auto* a = static_cast<ArrayObject*>(keep[k].o);
    ASSERT_EQ(a->items.size(), 2u);
    ASSERT_TRUE(a->items[0].isString());
    EXPECT_EQ(a->items[0].s->text.size(), 1u + static_cast<size_t>(i % 40)) << k;
    Value n;
    ASSERT_TRUE(vm.getMember(a->items[1].o, vm.atom(u"n"), n));
    EXPECT_EQ(n.n, round * 10000 + i) << k;
  }
  // What was dropped is gone: each kept array holds two more cells.
  EXPECT_LE(vm.heap.cellCount(), before + keep.size() * 3 + 16);
}

}  // namespace
}  // namespace nlx::avm1
