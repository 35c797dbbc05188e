#include "code.h"

#include <algorithm>
#include <map>

#include "nlx/swf/action_decoder.h"
#include "text.h"

namespace nlx::avm1 {

void CodeBlock::trace(Tracer& t) {
  for (auto& v : consts) t.mark(v);
  for (auto& p : pools)
    for (auto& v : p) t.mark(v);
  for (auto& f : functions) {
    t.mark(f->name);
    for (auto* p : f->params) t.mark(p);
  }
  for (auto& d : tries) t.mark(d.catchName);
}

namespace {

struct Marker {
  uint16_t op;
  int32_t id;
};

class Decoder {
 public:
  Decoder(Heap& heap, CodeBlock* block, const uint8_t* data, size_t size)
      : heap_(heap), b_(block), data_(data), size_(size) {}

  void run() {
    offsetIndex_.assign(size_ + 1, -1);
    std::vector<std::pair<size_t, int32_t>> jumps;  // (target offset, insn index)
    std::span<const uint8_t> block(data_, size_);
    size_t pos = 0;
    // Actions after an End still run when a jump reaches them, so decoding goes on to the
    // end of the block; what follows an End may be padding, and problems there are quiet.
    bool afterEnd = false;
    size_t errorsAtEnd = 0;
    swf::ActionRecord record;
    std::string why;  // the format's message; the block keeps its own
    while (pos < size_) {
      emitMarkers(pos);
      if (offsetIndex_[pos] < 0) offsetIndex_[pos] = static_cast<int32_t>(b_->code.size());
      swf::ActionFault fault = swf::ActionFault::None;
      if (!swf::decodeActionAt(block, static_cast<uint32_t>(pos), record, why, &fault)) {
        error(fault == swf::ActionFault::HeaderCutShort ? u"action header past the end of the block"
                                                        : u"action body past the end of the block");
        break;
      }
      if (record.action() == Action::End) {
        if (!afterEnd) errorsAtEnd = b_->errors.size();
        afterEnd = true;
        b_->code.push_back(Insn{OpEnd});
        pos = record.nextOffset();
        continue;
      }
      decodeOne(record, jumps);
      pos = record.nextOffset();
    }
    if (afterEnd && b_->errors.size() > errorsAtEnd) b_->errors.resize(errorsAtEnd);
    size_t endPos = pos < size_ ? pos : size_;
    emitMarkers(size_ + 1);
    if (offsetIndex_[endPos] < 0) offsetIndex_[endPos] = static_cast<int32_t>(b_->code.size());
    for (size_t p = endPos; p <= size_; ++p)
      if (offsetIndex_[p] < 0) offsetIndex_[p] = -1;
    int32_t endIndex = static_cast<int32_t>(b_->code.size());
    b_->code.push_back(Insn{OpEnd});
    for (auto& [target, idx] : jumps) {
      int32_t t = (target <= size_) ? offsetIndex_[target] : -1;
      if (target >= endPos && target <= size_) t = endIndex;
      if (t < 0) {
        b_->code[idx].a = endIndex;
        b_->code[idx].b = 1;  // flag: leaves the block
      } else {
        b_->code[idx].a = t;
      }
    }
    for (auto& f : pendingFns_) {
      f.def->start = resolve(f.startOff, endIndex);
      f.def->end = resolve(f.endOff, endIndex);
      if (f.def->end < f.def->start) f.def->end = f.def->start;
      f.def->needsScope = false;
      for (int32_t i = f.def->start; i < f.def->end; ++i) {
        uint16_t code = b_->code[i].op;
        if (code == op(Action::DefineLocal) || code == op(Action::DefineLocal2) || code == op(Action::DefineFunction) ||
            code == op(Action::DefineFunction2) || code == op(Action::Try)) {
          f.def->needsScope = true;
          break;
        }
      }
    }
    for (auto& t : pendingTries_) {
      TryDef& d = b_->tries[t.id];
      d.end = resolve(t.endOff, endIndex);
      if (t.hasCatch) d.catchStart = afterMarker(t.catchOff, endIndex);
      if (t.hasFinally) d.finallyStart = afterMarker(t.finallyOff, endIndex);
    }
    fuse();
  }

 private:
  struct PendingFn {
    FunctionDef* def;
    size_t startOff, endOff;
  };
  struct PendingTry {
    int32_t id;
    size_t catchOff, finallyOff, endOff;
    bool hasCatch, hasFinally;
  };

  int32_t resolve(size_t off, int32_t endIndex) {
    if (off >= size_ || offsetIndex_[off] < 0) return endIndex;
    return offsetIndex_[off];
  }
  // Marker instructions sit at the offset; the body proper starts after them.
  int32_t afterMarker(size_t off, int32_t endIndex) {
    auto it = markerEnd_.find(off);
    if (it != markerEnd_.end()) return it->second;
    return resolve(off, endIndex);
  }

  void error(std::u16string msg) { b_->errors.push_back(std::move(msg)); }

  // Marks common short sequences so the interpreter can run them in one step. A sequence
  // never reaches over the start or end of a function body: a body runs up to its end, and
  // what follows belongs to the code around it.
  void fuse() {
    auto& c = b_->code;
    std::vector<size_t> bodyEdges;
    for (auto& f : pendingFns_) {
      bodyEdges.push_back(static_cast<size_t>(f.def->start));
      bodyEdges.push_back(static_cast<size_t>(f.def->end));
    }
    std::sort(bodyEdges.begin(), bodyEdges.end());
    size_t nextEdge = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
      while (nextEdge < bodyEdges.size() && bodyEdges[nextEdge] <= i) ++nextEdge;
      // Instructions from i up to (not including) the next body edge may be fused.
      size_t room = nextEdge < bodyEdges.size() ? bodyEdges[nextEdge] - i : c.size() - i;
      if (room < 2) continue;
      uint16_t next = c[i + 1].op;
      if (c[i].op == OpPushRegister && room > 3 && next == op(Action::Increment) &&
          c[i + 2].op == op(Action::StoreRegister) && c[i + 2].a == c[i].a && c[i + 3].op == op(Action::Pop))
        c[i].op = OpIncrementRegister;
      else if (c[i].op == OpPushValue && (next == op(Action::Add2) || next == op(Action::Subtract) ||
                                          next == op(Action::Multiply) || next == op(Action::Modulo))) {
        c[i].op = OpPushValueArith;
        c[i].x = next;  // the next instruction may itself be fused later
      } else if (c[i].op == op(Action::Add2) && room > 2 && next == op(Action::StoreRegister) &&
                 c[i + 2].op == op(Action::Pop))
        c[i].op = OpAddStoreRegister;
      else if (c[i].op == op(Action::StoreRegister) && c[i + 1].op == op(Action::Pop)) c[i].op = OpStoreRegisterPop;
      else if (room > 2 && c[i].op == op(Action::Less2) && c[i + 1].op == op(Action::Not) &&
               c[i + 2].op == op(Action::If))
        c[i].op = OpLessNotIf;
      else if (room > 2 && c[i].op == op(Action::Equals2) && c[i + 1].op == op(Action::Not) &&
               c[i + 2].op == op(Action::If))
        c[i].op = OpEqualsNotIf;
      else if (c[i].op == op(Action::Not) && next == op(Action::If)) c[i].op = OpNotIf;
      // Members of a variable or a register named from the constant pool.
      else if (c[i].op == OpPushPool && room > 3 && next == op(Action::GetVariable) && c[i + 2].op == OpPushPool &&
               c[i + 3].op == op(Action::GetMember))
        c[i].op = OpVarPoolGetMember;
      else if (c[i].op == OpPushRegister && room > 2 && next == OpPushPool && c[i + 2].op == op(Action::GetMember))
        c[i].op = OpRegPoolGetMember;
      else if (c[i].op == OpPushRegister && room > 2 && next == OpPushPool && c[i + 2].op == op(Action::CallMethod))
        c[i].op = OpRegPoolCallMethod;
      // A name pushed from the constant pool and read at once (variables, members, methods).
      else if (c[i].op == OpPushPool && next == op(Action::GetVariable)) c[i].op = OpPoolGetVariable;
      else if (c[i].op == OpPushPool && next == op(Action::GetMember)) c[i].op = OpPoolGetMember;
      else if (c[i].op == OpPushPool && next == op(Action::CallMethod)) c[i].op = OpPoolCallMethod;
    }
  }

  void emitMarkers(size_t pos) {
    while (!markers_.empty() && markers_.begin()->first <= pos) {
      auto it = markers_.begin();
      size_t off = it->first;
      if (off < size_ + 1 && offsetIndex_.size() > off && offsetIndex_[off] < 0 && off == pos)
        offsetIndex_[off] = static_cast<int32_t>(b_->code.size());
      // Inner statements registered later end first.
      for (auto m = it->second.rbegin(); m != it->second.rend(); ++m) {
        if (m->op == OpWithEnd && m->id >= 0 && static_cast<size_t>(m->id) < b_->withEnds.size())
          b_->withEnds[m->id] = static_cast<int32_t>(b_->code.size());
        b_->code.push_back(Insn{m->op, 0, m->id, 0});
      }
      markerEnd_[off] = static_cast<int32_t>(b_->code.size());
      markers_.erase(it);
    }
  }

  std::u16string text(const std::string& raw) const {
    return b_->swfVersion >= 6 ? utf8ToUtf16(raw) : latin1ToUtf16(raw);
  }

  int32_t addConst(const Value& v) {
    b_->consts.push_back(v);
    return static_cast<int32_t>(b_->consts.size() - 1);
  }

  void emit(uint16_t opcode, int32_t a = 0, int32_t b = 0, uint16_t x = 0) {
    b_->code.push_back(Insn{opcode, x, a, b});
  }

  // Operands come from the format's decoders, which read a malformed payload the same way
  // every time (missing bytes as zero); the block runs what they read without complaint,
  // except for a push of a type no player knows.
  void decodeOne(const swf::ActionRecord& r, std::vector<std::pair<size_t, int32_t>>& jumps) {
    uint16_t code = r.code;
    size_t next = r.nextOffset();
    std::string why;
    switch (r.action()) {
      case Action::GotoFrame: {
        uint16_t frame;
        swf::decodeGotoFrame(r, frame, why);
        emit(code, frame);
        return;
      }
      case Action::GetURL: {
        swf::GetURLInfo info;
        swf::decodeGetURL(r, info, why);
        Str* url = heap_.string(text(info.url));
        Str* target = heap_.string(text(info.target));
        emit(code, addConst(Value::string(url)), addConst(Value::string(target)));
        return;
      }
      case Action::WaitForFrame:
      case Action::WaitForFrame2: {
        swf::WaitForFrameInfo info;
        swf::decodeWaitForFrame(r, info, why);
        if (r.action() == Action::WaitForFrame) emit(code, info.frame, info.skipCount);
        else emit(code, info.skipCount);
        return;
      }
      case Action::SetTarget:
      case Action::GoToLabel: {
        std::string name;
        swf::decodeStringOperand(r, name, why);
        emit(code, addConst(Value::string(heap_.string(text(name)))));
        return;
      }
      case Action::Push: {
        swf::ActionFault fault = swf::ActionFault::None;
        swf::decodePush(r, pushValues_, why, &fault);
        for (const swf::PushValue& v : pushValues_) {
          using Type = swf::PushValue::Type;
          switch (v.type) {
            case Type::String: emit(OpPushValue, addConst(Value::string(heap_.atom(text(v.text))))); break;
            case Type::Float:
            case Type::Double: emit(OpPushValue, addConst(Value::number(v.number))); break;
            case Type::Null: emit(OpPushValue, addConst(Value::null())); break;
            case Type::Undefined: emit(OpPushValue, addConst(Value::undefined())); break;
            case Type::Register: emit(OpPushRegister, v.index); break;
            case Type::Boolean: emit(OpPushValue, addConst(Value::boolean(v.boolean))); break;
            case Type::Integer: emit(OpPushValue, addConst(Value::number(v.integer))); break;
            case Type::Constant8:
            case Type::Constant16: emit(OpPushPool, v.index); break;
          }
        }
        if (fault == swf::ActionFault::UnknownPushType) error(u"unknown push type");
        return;
      }
      case Action::Jump:
      case Action::If: {
        int16_t off;
        swf::decodeBranchOffset(r, off, why);
        long target = static_cast<long>(next) + off;
        jumps.emplace_back(target < 0 ? size_ + 100 : static_cast<size_t>(target),
                           static_cast<int32_t>(b_->code.size()));
        emit(code, 0);
        return;
      }
      case Action::GetURL2:
      case Action::StoreRegister: {
        uint8_t value;
        swf::decodeByteOperand(r, value, why);
        emit(code, value);
        return;
      }
      case Action::GotoFrame2: {
        swf::GotoFrame2Info info;
        swf::decodeGotoFrame2(r, info, why);
        emit(code, info.flags, info.sceneBias);
        return;
      }
      case Action::ConstantPool: {
        swf::decodeConstantPool(r, poolNames_, why);
        std::vector<Value> pool;
        for (const std::string& name : poolNames_) pool.push_back(Value::string(heap_.atom(text(name))));
        b_->pools.push_back(std::move(pool));
        emit(code, static_cast<int32_t>(b_->pools.size() - 1));
        return;
      }
      case Action::With: {
        uint16_t size;
        swf::decodeWith(r, size, why);
        int32_t id = static_cast<int32_t>(b_->withEnds.size());
        b_->withEnds.push_back(0);
        markers_[next + size].push_back(Marker{OpWithEnd, id});
        emit(code, id);
        b_->withStarts.push_back(static_cast<int32_t>(b_->code.size()));
        return;
      }
      case Action::DefineFunction:
      case Action::DefineFunction2: {
        swf::DefineFunctionInfo info;
        swf::decodeDefineFunction(r, info, why);
        auto def = std::make_unique<FunctionDef>();
        std::u16string name = text(info.name);
        def->name = name.empty() ? nullptr : heap_.atom(name);
        def->v2 = info.version2;
        def->registerCount = info.registerCount;
        def->flags = info.flags;
        for (const auto& p : info.parameters) {
          def->paramRegs.push_back(p.reg);
          def->params.push_back(heap_.atom(text(p.name)));
        }
        pendingFns_.push_back(PendingFn{def.get(), next, next + info.codeSize});
        b_->functions.push_back(std::move(def));
        emit(code, static_cast<int32_t>(b_->functions.size() - 1));
        return;
      }
      case Action::Try: {
        swf::TryInfo info;
        swf::decodeTry(r, info, why);
        TryDef d;
        d.catchInRegister = info.catchInRegister;
        if (d.catchInRegister) d.catchRegister = info.catchRegister;
        else d.catchName = heap_.atom(text(info.catchName));
        int32_t id = static_cast<int32_t>(b_->tries.size());
        b_->tries.push_back(d);
        // A block the flags do not ask for takes no room, whatever size is written for it.
        size_t catchOff = next + info.trySize;
        size_t finallyOff = catchOff + (info.hasCatch ? info.catchSize : 0);
        size_t endOff = finallyOff + (info.hasFinally ? info.finallySize : 0);
        markers_[catchOff].push_back(Marker{OpTryBodyEnd, id});
        markers_[finallyOff].push_back(Marker{OpCatchEnd, id});
        if (info.hasFinally) markers_[endOff].push_back(Marker{OpFinallyEnd, id});
        pendingTries_.push_back(PendingTry{id, catchOff, finallyOff, endOff, info.hasCatch, info.hasFinally});
        emit(code, id);
        return;
      }
      default: emit(code); return;
    }
  }

  Heap& heap_;
  CodeBlock* b_;
  const uint8_t* data_;
  size_t size_;
  std::vector<int32_t> offsetIndex_;
  std::map<size_t, std::vector<Marker>> markers_;
  std::map<size_t, int32_t> markerEnd_;
  std::vector<PendingFn> pendingFns_;
  std::vector<PendingTry> pendingTries_;
  std::vector<swf::PushValue> pushValues_;  // reused from one Push to the next
  std::vector<std::string> poolNames_;
};

}  // namespace

CodeBlock* decodeActions(Heap& heap, const uint8_t* data, size_t size, int swfVersion) {
  CodeBlock* b = heap.make<CodeBlock>();
  b->swfVersion = swfVersion;
  Decoder d(heap, b, data, size);
  d.run();
  return b;
}

}  // namespace nlx::avm1
