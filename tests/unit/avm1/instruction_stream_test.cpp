// Action blocks through the format's decoder and the VM's stream builder: jumps become
// instruction indices, pool pushes and fused steps get their own opcodes, with and try
// blocks get end markers, and damaged blocks end where the damage starts.
#include <gtest/gtest.h>

#include "assembler.h"
#include "avm1/text.h"
#include "avm1/vm.h"
#include "nlx/swf/action_codes.h"

namespace nlx::avm1 {
namespace {

using test::Asm;

std::string opName(uint16_t code) {
  if (code < 0x100) return swf::actionName(static_cast<uint8_t>(code));
  static const char* made[] = {"PushValue",         "PushPool",
                               "PushRegister",      "WithEnd",
                               "TryBodyEnd",        "CatchEnd",
                               "FinallyEnd",        "BadJump",
                               "StoreRegisterPop",  "LessNotIf",
                               "IncrementRegister", "PushValueArith",
                               "AddStoreRegister",  "NotIf",
                               "PoolGetVariable",   "PoolGetMember",
                               "PoolCallMethod",    "VarPoolGetMember",
                               "RegPoolGetMember",  "RegPoolCallMethod",
                               "EqualsNotIf"};
  return made[code - OpPushValue];
}

// One instruction a step: the name, then the operands that mean something for it.
std::string listing(const CodeBlock& block) {
  std::string out;
  for (const Insn& i : block.code) {
    if (!out.empty()) out += " | ";
    out += opName(i.op);
    // Actions from 0x80 up carry operands, and so do the decoder's own steps but for the
    // fused ones that end in a branch or a store.
    bool hasOperand =
        i.op >= 0x80 && i.op != OpLessNotIf && i.op != OpNotIf && i.op != OpEqualsNotIf && i.op != OpAddStoreRegister;
    if (hasOperand) out += " " + std::to_string(i.a);
    if (i.b) out += " b" + std::to_string(i.b);
    if (i.op == OpPushValueArith) out += " " + opName(i.x);
  }
  return out;
}

// Where function bodies, with blocks and try statements start and end, and the errors.
std::string layout(const CodeBlock& block) {
  std::string out;
  auto add = [&](const std::string& part) { out += (out.empty() ? "" : "; ") + part; };
  for (const auto& f : block.functions) add("function " + std::to_string(f->start) + "-" + std::to_string(f->end));
  for (int32_t end : block.withEnds) add("with ends at " + std::to_string(end));
  for (const TryDef& t : block.tries)
    add("try catch " + std::to_string(t.catchStart) + " finally " + std::to_string(t.finallyStart) + " end " +
        std::to_string(t.end));
  for (const auto& e : block.errors) add(utf16ToUtf8(e));
  return out;
}

Asm then(Asm a, const Asm& b) {
  a.bytes.insert(a.bytes.end(), b.bytes.begin(), b.bytes.end());
  return a;
}

TEST(InstructionStream, BlocksDecodeToInstructions) {
  struct {
    const char* what;
    Asm block;
    const char* code;
    const char* layout;
  } cases[] = {
      {"a jump lands on the instruction after the trace it skips", Asm().str("a").jump(1).trace().str("b").trace(),
       "PushValue 0 | Jump 3 | Trace | PushValue 1 | Trace | End", ""},
      {"a jump out of the block goes to the end and says so", Asm().trace().jump(-100), "Trace | Jump 2 b1 | End", ""},
      {"pool names read as variables and members", Asm().constants({"x", "y"}).pool(1).op(0x1C).pool(0).op(0x4E),
       "ConstantPool 0 | VarPoolGetMember 1 | GetVariable | PoolGetMember 0 | GetMember | End", ""},
      {"a register method", Asm().reg(2).pool(3).op(0x52), "RegPoolCallMethod 2 | PoolCallMethod 3 | CallMethod | End",
       ""},
      {"a register counted up", Asm().reg(1).op(0x50).withBody(0x87, {1}).op(0x17),
       "IncrementRegister 1 | Increment | StoreRegisterPop 1 | Pop | End", ""},
      {"a constant added, then a compare and a branch", Asm().num(1).op(0x47).op(0x48).op(0x12).branchIf(0),
       "PushValueArith 0 Add2 | Add2 | LessNotIf | NotIf | If 5 | End", ""},
      {"a sum stored", Asm().op(0x47).withBody(0x87, {3}).op(0x17), "AddStoreRegister | StoreRegisterPop 3 | Pop | End",
       ""},
      {"an equality branch", Asm().op(0x49).op(0x12).branchIf(0), "EqualsNotIf | NotIf | If 3 | End", ""},
      {"a with block ends with a marker", Asm().withBody(0x94, {1, 0}).trace().trace(),
       "With 0 | Trace | WithEnd 0 | Trace | End", "with ends at 2"},
      {"try, catch and finally each end with a marker",
       Asm().withBody(0x8F, {0x03, 1, 0, 1, 0, 1, 0, 'e', 0}).trace().trace().trace(),
       "Try 0 | Trace | TryBodyEnd 0 | Trace | CatchEnd 0 | Trace | FinallyEnd 0 | End", "try catch 3 finally 5 end 7"},
      {"a function body ending on a pool name is not fused with what follows",
       then(Asm().constants({"x"}).function2("f", {}, 1, 0, Asm().pool(0)), Asm().op(0x1C)),
       "ConstantPool 0 | DefineFunction2 0 | PushPool 0 | GetVariable | End", "function 2-3"},
      {"a function body past the block's end stops there", Asm().withBody(0x9B, {'f', 0, 0, 0, 50, 0}).trace(),
       "DefineFunction 0 | Trace | End", "function 1-2"},
      {"an action cut short in its header ends the block", then(Asm().trace(), Asm().op(0x96).op(5)), "Trace | End",
       "action header past the end of the block"},
      {"an action whose body runs past the block ends it", then(Asm().trace(), Asm().op(0x96).op(5).op(0).op(7)),
       "Trace | End", "action body past the end of the block"},
      {"an unknown push type keeps the values before it", Asm().withBody(0x96, {7, 1, 0, 0, 0, 12}).trace(),
       "PushValue 0 | Trace | End", "unknown push type"},
      {"a value cut short reads its missing bytes as zero", Asm().withBody(0x96, {8, 4, 4}).trace(),
       "PushPool 4 | PushRegister 0 | Trace | End", ""},
  };
  for (auto& c : cases) {
    Host host;
    Vm vm(8, &host);
    CodeBlock* block = decodeActions(vm.heap, c.block.bytes.data(), c.block.bytes.size(), 8);
    EXPECT_EQ(listing(*block), c.code) << c.what;
    EXPECT_EQ(layout(*block), c.layout) << c.what;
  }
}

// Pushes keep their values in the block's constants, pools their entries.
TEST(InstructionStream, PushedValuesAndPoolEntries) {
  Host host;
  Vm vm(8, &host);
  Asm a = Asm().constants({"first", "second"}).str("text").num(2.5).boolean(true).null();
  a.withBody(0x96, {7, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0xc0, 0x3f});  // integer -1, float 1.5
  CodeBlock* block = decodeActions(vm.heap, a.bytes.data(), a.bytes.size(), 8);
  ASSERT_EQ(block->pools.size(), 1u);
  ASSERT_EQ(block->pools[0].size(), 2u);
  EXPECT_EQ(utf16ToUtf8(block->pools[0][1].s->text.get()), "second");
  ASSERT_EQ(block->consts.size(), 6u);
  EXPECT_EQ(utf16ToUtf8(block->consts[0].s->text.get()), "text");
  EXPECT_EQ(block->consts[1].n, 2.5);
  EXPECT_TRUE(block->consts[2].isBoolean() && block->consts[2].b);
  EXPECT_TRUE(block->consts[3].isNull());
  EXPECT_EQ(block->consts[4].n, -1);
  EXPECT_EQ(block->consts[5].n, 1.5);
}

}  // namespace
}  // namespace nlx::avm1
