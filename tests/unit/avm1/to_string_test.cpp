// ToString of numbers through the VM (whole numbers take a shorter path than the
// general formatter): both must write the same text.
#include <gtest/gtest.h>

#include <cmath>

#include "avm1/text.h"
#include "avm1/vm.h"

namespace nlx::avm1 {
namespace {

TEST(ToString, WholeNumbersMatchTheFormatter) {
  Vm vm(8);
  const double cases[] = {0, -0.0, 1, -1, 9, 10, 100003, -2147483648.0, 4294967296.0,
                          999999999999999, -999999999999999, 1e15, -1e15, 1e16, 0.5, NAN, INFINITY};
  for (double n : cases)
    EXPECT_EQ(utf16ToUtf8(vm.toStr(Value::number(n))->text), utf16ToUtf8(numberToText(n))) << n;
}

}  // namespace
}  // namespace nlx::avm1
