// Action blocks decoded once into a flat instruction list: jumps become instruction
// indices, pushes become one instruction per value, and the ends of with/try blocks get
// marker instructions so the interpreter never compares byte offsets while running.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nlx/swf/action_codes.h"
#include "value.h"

namespace nlx::avm1 {

using Action = swf::ActionCode;

// The opcode an SWF action runs as: opcodes below 0x100 are the action codes.
constexpr uint16_t op(Action action) { return static_cast<uint16_t>(action); }

// The End action, and the opcodes the decoder makes above the action codes.
enum Op : uint16_t {
  OpEnd = op(Action::End),
  OpPushValue = 0x100,  // consts[a]
  OpPushPool,           // constant pool entry a
  OpPushRegister,       // register a
  OpWithEnd,            // a = with id
  OpTryBodyEnd,         // a = try id
  OpCatchEnd,           // a = try id
  OpFinallyEnd,         // a = try id
  OpBadJump,            // a jump that leaves the block
  // Pairs and triples fused for speed. The instructions after the first stay in place,
  // so a jump into the middle still runs them one by one.
  OpStoreRegisterPop,   // StoreRegister a; Pop
  OpLessNotIf,          // Less2; Not; If (the If holds the target)
  OpIncrementRegister,  // PushRegister a; Increment; StoreRegister a; Pop
  OpPushValueArith,     // PushValue a; then Add2, Subtract, Multiply or Modulo (x)
  OpAddStoreRegister,   // Add2; StoreRegister; Pop
  OpNotIf,              // Not; If (the If holds the target)
  OpPoolGetVariable,    // PushPool a; GetVariable
  OpPoolGetMember,      // PushPool a; GetMember
  OpPoolCallMethod,     // PushPool a; CallMethod
  OpVarPoolGetMember,   // PushPool a; GetVariable; PushPool; GetMember (a variable's member)
  OpRegPoolGetMember,   // PushRegister a; PushPool; GetMember (a register's member)
  OpRegPoolCallMethod,  // PushRegister a; PushPool; CallMethod (a register's method)
  OpEqualsNotIf,        // Equals2; Not; If (the If holds the target)
};

struct Insn {
  uint16_t op = 0;
  uint16_t x = 0;  // small operand (register number, flags)
  int32_t a = 0;   // operand: index, jump target, count
  int32_t b = 0;   // second operand
};

struct FunctionDef {
  Str* name = nullptr;
  std::vector<Str*> params;
  std::vector<uint8_t> paramRegs;  // DefineFunction2: register per parameter, 0 = none
  uint8_t registerCount = 0;
  uint16_t flags = 0;  // DefineFunction2 preload/suppress bits
  bool v2 = false;
  int32_t start = 0;  // first instruction of the body
  int32_t end = 0;    // one past the last
  // The body declares locals, defines functions or catches into a name: a call then needs
  // its own scope link even when it starts with nothing in it.
  bool needsScope = true;
};

// DefineFunction2's preload and suppress bits, as the format has them.
enum FunctionFlags : uint16_t {
  kPreloadThis = swf::function2_flags::kPreloadThis,
  kSuppressThis = swf::function2_flags::kSuppressThis,
  kPreloadArguments = swf::function2_flags::kPreloadArguments,
  kSuppressArguments = swf::function2_flags::kSuppressArguments,
  kPreloadSuper = swf::function2_flags::kPreloadSuper,
  kSuppressSuper = swf::function2_flags::kSuppressSuper,
  kPreloadRoot = swf::function2_flags::kPreloadRoot,
  kPreloadParent = swf::function2_flags::kPreloadParent,
  kPreloadGlobal = swf::function2_flags::kPreloadGlobal,
};

struct TryDef {
  int32_t catchStart = -1;    // first instruction of the catch body, -1 = none
  int32_t finallyStart = -1;  // first instruction of the finally body, -1 = none
  int32_t end = 0;            // first instruction after the whole statement
  bool catchInRegister = false;
  uint8_t catchRegister = 0;
  Str* catchName = nullptr;
};

class CodeBlock : public Cell {
 public:
  int swfVersion = 0;
  std::vector<Insn> code;
  std::vector<Value> consts;
  std::vector<std::vector<Value>> pools;
  std::vector<std::unique_ptr<FunctionDef>> functions;
  std::vector<TryDef> tries;
  std::vector<int32_t> withEnds;
  std::vector<int32_t> withStarts;     // the first instruction of each with body
  std::vector<std::u16string> errors;  // problems found while decoding
  void trace(Tracer& t) override;
};

// Decodes raw action bytes. Never fails: malformed input is truncated at the first bad
// action and the problem noted in errors.
CodeBlock* decodeActions(Heap& heap, const uint8_t* data, size_t size, int swfVersion);

}  // namespace nlx::avm1
