// Short action sequences the decoder runs in one step must give the same results as
// the separate actions, including for operands that are not plain numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "assembler.h"
#include "avm1/text.h"
#include "avm1/vm.h"

namespace nlx::avm1 {
namespace {

using test::Asm;

struct Lines : Host {
  std::vector<std::string> out;
  void trace(const std::u16string& t) override { out.push_back(utf16ToUtf8(t)); }
};

std::vector<std::string> run(const Asm& a, int version = 8) {
  Lines host;
  Vm vm(version, &host);
  CodeBlock* code = decodeActions(vm.heap, a.bytes.data(), a.bytes.size(), version);
  vm.runBlock(code, nullptr);
  return host.out;
}

Asm storeReg(uint8_t r) { return Asm().withBody(0x87, {r}).op(0x17); }
Asm append(Asm a, const Asm& b) {
  a.bytes.insert(a.bytes.end(), b.bytes.begin(), b.bytes.end());
  return a;
}

TEST(FusedActions, IncrementRegister) {
  struct {
    const char* what;
    Asm init;
    const char* v8;
  } cases[] = {
      {"number", Asm().num(1), "2"},
      {"numeric string", Asm().str("5"), "6"},
      {"undefined", Asm().undef(), "NaN"},
  };
  for (auto& c : cases) {
    Asm a = append(append(c.init, storeReg(1)), append(Asm().reg(1).op(0x50), storeReg(1)));
    a.reg(1).trace();
    EXPECT_EQ(run(a), std::vector<std::string>{c.v8}) << c.what;
  }
}

TEST(FusedActions, ConstantOperandArithmetic) {
  struct {
    const char* what;
    Asm code;
    const char* result;
  } cases[] = {
      {"string + number", Asm().str("x").num(1).op(0x47), "x1"},
      {"number + number", Asm().num(2).num(1).op(0x47), "3"},
      {"7 % 3", Asm().num(7).num(3).op(0x3F), "1"},
      {"-7 % 3 keeps the sign", Asm().num(-7).num(3).op(0x3F), "-1"},
      {"7.5 % 2", Asm().num(7.5).num(2).op(0x3F), "1.5"},
      {"1 % 0", Asm().num(1).num(0).op(0x3F), "NaN"},
      {"10 - 4", Asm().num(10).num(4).op(0x0B), "6"},
      {"'10' - 4", Asm().str("10").num(4).op(0x0B), "6"},
      {"3 * 0.5", Asm().num(3).num(0.5).op(0x0C), "1.5"},
  };
  for (auto& c : cases) {
    Asm a = c.code;
    a.trace();
    EXPECT_EQ(run(a), std::vector<std::string>{c.result}) << c.what;
  }
}

TEST(FusedActions, AddIntoRegister) {
  Asm numbers = append(append(Asm().num(2), storeReg(1)), append(Asm().num(3), storeReg(2)));
  numbers = append(append(numbers, Asm().reg(1).reg(2).op(0x47)), storeReg(3));
  numbers.reg(3).trace();
  EXPECT_EQ(run(numbers), std::vector<std::string>{"5"});
  Asm text = append(append(Asm().str("x"), storeReg(1)), append(Asm().num(3), storeReg(2)));
  text = append(append(text, Asm().reg(1).reg(2).op(0x47)), storeReg(3));
  text.reg(3).trace();
  EXPECT_EQ(run(text), std::vector<std::string>{"x3"});
  // i = i + 1 with a constant: both the constant and the store ends are fused.
  Asm counter = append(append(Asm().num(-5), storeReg(1)), append(Asm().reg(1).num(1).op(0x47), storeReg(1)));
  counter.reg(1).trace();
  EXPECT_EQ(run(counter), std::vector<std::string>{"-4"});
}

// Runs `operands`, then the actions `tested` and an If that jumps over a trace of
// "kept"; answers the traces.
std::vector<std::string> runBranch(Asm operands, std::initializer_list<uint8_t> tested, int version = 8) {
  Asm skip;
  skip.str("kept").trace();
  Asm a = std::move(operands);
  for (uint8_t op : tested) a.op(op);
  a.branchIf(static_cast<int16_t>(skip.size()));
  a = append(a, skip);
  a.str("end").trace();
  return run(a, version);
}
std::vector<std::string> tracesWhen(bool taken) {
  return taken ? std::vector<std::string>{"end"} : std::vector<std::string>{"kept", "end"};
}

TEST(FusedActions, LessNotIfBranches) {
  struct {
    const char* what;
    Asm operands;
    bool less;
  } cases[] = {
      {"1 < 2", Asm().num(1).num(2), true},        {"2 < 1", Asm().num(2).num(1), false},
      {"NaN < 1", Asm().undef().num(1), false},    {"'a' < 'b'", Asm().str("a").str("b"), true},
      {"'10' < 9", Asm().str("10").num(9), false},
  };
  for (auto& c : cases) EXPECT_EQ(runBranch(c.operands, {0x48, 0x12}), tracesWhen(!c.less)) << c.what;
}

TEST(FusedActions, NotIfBranchesOnFalse) {
  struct {
    const char* what;
    int version;
    Asm value;
    bool taken;
  } cases[] = {
      {"false", 8, Asm().boolean(false), true},
      {"true", 8, Asm().boolean(true), false},
      {"0", 8, Asm().num(0), true},
      {"NaN", 8, Asm().undef().num(1).op(0x47), true},
      {"undefined", 8, Asm().undef(), true},
      {"'0' in SWF 6 reads as a number", 6, Asm().str("0"), true},
      {"'0' in SWF 7 is a text", 7, Asm().str("0"), false},
      {"'' in SWF 7", 7, Asm().str(""), true},
      {"an object", 8, Asm().num(0).op(0x43), false},
      {"nothing on the stack", 8, Asm(), true},
  };
  for (auto& c : cases) EXPECT_EQ(runBranch(c.value, {0x12}, c.version), tracesWhen(c.taken)) << c.what;
}

TEST(FusedActions, EqualsNotIfBranchesOnDifference) {
  struct {
    const char* what;
    int version;
    Asm operands;
    bool taken;
  } cases[] = {
      {"1 == 1", 8, Asm().num(1).num(1), false},
      {"1 == 2", 8, Asm().num(1).num(2), true},
      {"'1' == 1", 8, Asm().str("1").num(1), false},
      {"undefined == null", 8, Asm().undef().null(), false},
      {"NaN == NaN, as the player has it", 8, Asm().undef().num(1).op(0x47).op(0x4C), false},
      {"an object and itself", 8, Asm().num(0).op(0x43).op(0x4C), false},
      {"two objects", 8, Asm().num(0).op(0x43).num(0).op(0x43), true},
      {"one value on the stack", 8, Asm().num(1), true},
  };
  for (auto& c : cases) EXPECT_EQ(runBranch(c.operands, {0x49, 0x12}, c.version), tracesWhen(c.taken)) << c.what;
}

// A function body that ends between the actions of a fused sequence stops at its end:
// the actions after it belong to the code around the function. What the body leaves on
// the stack stays there for the caller.
TEST(FusedActions, FunctionBodiesEndInsideSequences) {
  struct {
    const char* what;
    Asm bodyEnd;
    Asm after;
    const char* left;
  } cases[] = {
      {"pool name, then GetVariable", Asm().pool(0), Asm().op(0x1C), "x"},
      {"Not, then If", Asm().boolean(true).op(0x12), Asm().branchIf(0), "false"},
      {"register, then pool name and GetMember", Asm().str("abc").withBody(0x87, {1}).op(0x17).reg(1),
       Asm().pool(0).op(0x4E), "abc"},
      {"StoreRegister, then Pop", Asm().str("kept").withBody(0x87, {1}), Asm().op(0x17), "kept"},
  };
  for (auto& c : cases) {
    Asm a = Asm().constants({"x"});
    a.str("x").str("value").op(0x1D);
    a.str("x");  // what the code after the function works on when the timeline gets there
    a.function2("f", {}, 4, 0, c.bodyEnd);
    a = append(a, c.after);
    a.num(0).str("f").op(0x3D).op(0x17).trace();
    EXPECT_EQ(run(a), std::vector<std::string>{c.left}) << c.what;
  }
}

// Names pushed from the constant pool and read at once: variables, members and methods,
// with pool entries that are missing and a jump that lands on the reading action.
TEST(FusedActions, PoolNamesReadAtOnce) {
  Asm setup = Asm().constants({"x", "o.x", "length", "substr", "o", "k"});
  setup.str("x").str("from x").op(0x1D);
  setup.str("y").str("from y").op(0x1D);
  setup.str("o").num(0).op(0x43).op(0x1D);
  setup.str("o").op(0x1C).str("x").str("member").op(0x4F);
  setup.str("o").op(0x1C).str("k").str("kay").op(0x4F);
  setup = append(append(setup, Asm().str("o").op(0x1C)), storeReg(1));
  setup = append(append(setup, Asm().str("abcd")), storeReg(2));
  struct {
    const char* what;
    Asm code;
    const char* result;
  } cases[] = {
      {"variable", Asm().pool(0).op(0x1C), "from x"},
      {"variable path", Asm().pool(1).op(0x1C), "member"},
      {"missing entry", Asm().pool(9).op(0x1C), "undefined"},
      {"member of an object", Asm().pool(4).op(0x1C).pool(0).op(0x4E), "member"},
      {"length of a string", Asm().str("four").pool(2).op(0x4E), "4"},
      {"member with nothing below", Asm().pool(0).op(0x4E), "undefined"},
      {"method of a string", Asm().num(2).num(1).num(2).str("abcd").pool(3).op(0x52), "bc"},
      {"method with a missing name", Asm().num(0).str("abcd").pool(9).op(0x52), "undefined"},
      {"another member of an object", Asm().pool(4).op(0x1C).pool(5).op(0x4E), "kay"},
      {"member of a missing variable", Asm().pool(9).op(0x1C).pool(0).op(0x4E), "undefined"},
      {"member of a variable path", Asm().str("o").pool(4).op(0x1C).pool(0).op(0x4E).op(0x47), "omember"},
      {"member of a register", Asm().reg(1).pool(0).op(0x4E), "member"},
      {"length of a register's string", Asm().reg(2).pool(2).op(0x4E), "4"},
      {"member of an unused register", Asm().reg(3).pool(0).op(0x4E), "undefined"},
      {"method of a register's string", Asm().num(2).num(1).num(2).reg(2).pool(3).op(0x52), "bc"},
  };
  for (auto& c : cases) {
    Asm a = append(setup, c.code);
    a.trace();
    EXPECT_EQ(run(a, 7), std::vector<std::string>{c.result}) << c.what;
  }
  // A jump past the pool push lands on the read, which takes the name already there.
  Asm skip = Asm().pool(0);
  Asm a = append(setup, Asm().str("y").jump(static_cast<int16_t>(skip.size())));
  a = append(a, skip);
  a.op(0x1C).trace();
  EXPECT_EQ(run(a, 7), std::vector<std::string>{"from y"});
  // A jump past the register push: the member is read from what is on the stack.
  Asm regSkip = Asm().reg(2);
  Asm b = append(setup, Asm().str("seven").jump(static_cast<int16_t>(regSkip.size())));
  b = append(b, regSkip);
  b.pool(2).op(0x4E).trace();
  EXPECT_EQ(run(b, 7), std::vector<std::string>{"5"});
}

}  // namespace
}  // namespace nlx::avm1
