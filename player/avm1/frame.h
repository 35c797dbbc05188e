// One running activation: a timeline action block or a function call.
#pragma once
#include <vector>

#include "vm.h"

namespace nlx::avm1 {

struct TryHandler {
  enum State : uint8_t { InTry, InCatch, InFinally };
  enum Pending : uint8_t { None, Throw, Return };
  const TryDef* def;
  int32_t tryStart;
  State state;
  Pending pending = None;
  Value pendingValue;
  size_t stackDepth;
  Scope* scope;
};

struct Vm::Frame {
  Frame* caller = nullptr;
  CodeBlock* code = nullptr;
  int32_t pc = 0;
  int32_t end = 0;
  Scope* scope = nullptr;
  Object* thisObj = nullptr;
  Object* target = nullptr;          // clip addressed by timeline actions (SetTarget changes it)
  Object* originalTarget = nullptr;  // clip the block or function belongs to
  bool targetLost = false;           // a tellTarget named no clip: target is the root
  bool detached = false;             // a function whose clip was removed before the call
  FunctionObject* callee = nullptr;
  Object* homeProto = nullptr;
  Object* activation = nullptr;
  Object* argumentsObj = nullptr;
  Value* regs = nullptr;
  int nregs = 0;
  const std::vector<Value>* pool = nullptr;
  CodeBlock* poolOwner = nullptr;
  bool keepStack = false;     // leave what the code pushed for the caller
  bool constructing = false;  // a function run by `new`
  std::vector<TryHandler> handlers;
  size_t stackBase = 0;
  bool thisByName = true;     // false when a DefineFunction2 preloads or suppresses `this`
  bool thisReplaced = false;  // a script assigned to `this`: reads give thisValue
  Value thisValue;
  // Registers live in the frame for most functions: a vector per call cost an allocation
  // each time. Left raw here; useRegisters sets up as many as the code has.
  static constexpr int kFrameRegisters = 16;
  union RegisterRoom {
    Value v[kFrameRegisters];
    RegisterRoom() {}
  } registerRoom;
  std::vector<Value> bigRegs;
  void useRegisters(int n) {
    if (n <= kFrameRegisters) {
      regs = registerRoom.v;
      for (int i = 0; i < n; ++i) regs[i] = Value();
    } else {
      bigRegs.resize(n);
      regs = bigRegs.data();
    }
    nregs = n;
  }

  void trace(Tracer& t) {
    t.mark(code);
    t.mark(poolOwner);
    t.mark(scope);
    t.mark(thisObj);
    t.mark(target);
    t.mark(originalTarget);
    t.mark(callee);
    t.mark(homeProto);
    t.mark(activation);
    t.mark(argumentsObj);
    for (int i = 0; i < nregs; ++i) t.mark(regs[i]);
    for (auto& h : handlers) {
      t.mark(h.pendingValue);
      t.mark(h.scope);
    }
    t.mark(thisValue);
  }
};

}  // namespace nlx::avm1
