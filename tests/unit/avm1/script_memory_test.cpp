// Scripts that ask for more memory than there is: counts popped from the stack never
// make the machine allocate what the stack does not hold, and running out of the memory
// budget stops the script with an error while the machine goes on.
#include <gtest/gtest.h>

#include "assembler.h"
#include "avm1/memory_budget.h"
#include "avm1/text.h"
#include "avm1/vm.h"

namespace nlx::avm1 {
namespace {

using test::Asm;

struct Capture : Host {
  std::vector<std::string> lines;
  std::vector<std::string> errors;
  void trace(const std::u16string& t) override { lines.push_back(utf16ToUtf8(t)); }
  void error(const std::u16string& t) override { errors.push_back(utf16ToUtf8(t)); }
};

void runIn(Vm& vm, const Asm& a) { vm.runBlock(decodeActions(vm.heap, a.bytes.data(), a.bytes.size(), 8), nullptr); }

// Ends `a` with a jump back to `loopStart` (a byte offset in a).
Asm& jumpBackTo(Asm& a, size_t loopStart) {
  return a.jump(static_cast<int16_t>(static_cast<long>(loopStart) - static_cast<long>(a.bytes.size() + 5)));
}

struct BudgetForTest {
  explicit BudgetForTest(size_t bytes) { memory_budget::setLimit(bytes); }
  ~BudgetForTest() { memory_budget::setLimit(0); }
};

TEST(ScriptMemory, HugeCountsTakeOnlyWhatTheStackHolds) {
  struct Case {
    const char* what;
    Asm code;
  };
  std::vector<Case> cases;
  cases.push_back({"ImplementsOp", Asm().num(2147483647).str("x").op(0x2C)});
  cases.push_back({"InitArray", Asm().num(1e9).op(0x42).op(0x17)});
  cases.push_back({"InitObject", Asm().num(1e9).op(0x43).op(0x17)});
  cases.push_back({"CallFunction", Asm().num(4e9).str("missing").op(0x3D).op(0x17)});
  cases.push_back({"NewObject", Asm().num(1e9).str("Array").op(0x40).op(0x17)});
  cases.push_back({"CallMethod", Asm().num(1e9).getVar("_global").str("ASSetPropFlags").op(0x52).op(0x17)});
  cases.push_back({"StringExtract far", Asm().str("abc").num(1e300).num(1e300).op(0x15).op(0x17)});
  cases.push_back({"StringExtract before", Asm().str("abc").num(-1e300).num(-1e300).op(0x15).op(0x17)});
  for (auto& c : cases) {
    Capture cap;
    Vm vm(8, &cap);
    Asm a = c.code;
    a.str("done").trace();
    runIn(vm, a);
    ASSERT_FALSE(cap.lines.empty()) << c.what;
    EXPECT_EQ(cap.lines.back(), "done") << c.what;
  }
}

TEST(ScriptMemory, RunningOutStopsTheScriptAndTheNextRuns) {
  BudgetForTest budget(memory_budget::kMinimumBytes * 4);
  // s = "x"; while (true) s = s + s;
  Asm doubling;
  doubling.str("s").str("x").op(0x1D);
  size_t loop = doubling.bytes.size();
  doubling.str("s").getVar("s").getVar("s").op(0x47).op(0x1D);
  jumpBackTo(doubling, loop);
  // a = []; while (true) a.push(1);
  Asm growing;
  growing.str("a").num(0).op(0x42).op(0x1D);
  loop = growing.bytes.size();
  growing.num(1).num(1).getVar("a").str("push").op(0x52).op(0x17);
  jumpBackTo(growing, loop);
  struct Case {
    const char* what;
    const Asm* code;
    bool needsCounting;  // grows in small steps: only the counted budget stops it
  } cases[] = {{"string doubling", &doubling, false}, {"array growing", &growing, true}};
  for (auto& c : cases) {
    if (c.needsCounting && !memory_budget::counting()) continue;
    Capture cap;
    Vm vm(8, &cap);
    runIn(vm, *c.code);
    ASSERT_FALSE(cap.errors.empty()) << c.what;
    EXPECT_NE(cap.errors.back().find("out of memory"), std::string::npos) << c.what;
    // The garbage is gone once the variable lets it go, and the next script runs.
    runIn(vm, Asm().str(c.what[0] == 's' ? "s" : "a").num(0).op(0x1D).str("next").trace());
    ASSERT_FALSE(cap.lines.empty()) << c.what;
    EXPECT_EQ(cap.lines.back(), "next") << c.what;
    vm.collect();
    if (memory_budget::counting()) EXPECT_LT(memory_budget::inUse(), memory_budget::limit() / 2) << c.what;
  }
}

}  // namespace
}  // namespace nlx::avm1
