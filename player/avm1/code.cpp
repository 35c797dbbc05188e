#include "code.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "text.h"

namespace nlx::avm1 {

void CodeBlock::trace(Tracer& t) {
  for (auto& v : consts) t.mark(v);
  for (auto& p : pools) for (auto& v : p) t.mark(v);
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
    size_t pos = 0;
    // Actions after an End still run when a jump reaches them, so decoding goes on to the
    // end of the block; what follows an End may be padding, and problems there are quiet.
    bool afterEnd = false;
    size_t errorsAtEnd = 0;
    while (pos < size_) {
      emitMarkers(pos);
      if (offsetIndex_[pos] < 0) offsetIndex_[pos] = static_cast<int32_t>(b_->code.size());
      uint8_t op = data_[pos];
      size_t len = 0;
      size_t body = pos + 1;
      if (op >= 0x80) {
        if (pos + 3 > size_) { error(u"action header past the end of the block"); break; }
        len = data_[pos + 1] | (data_[pos + 2] << 8);
        body = pos + 3;
        if (body + len > size_) { error(u"action body past the end of the block"); break; }
      }
      size_t next = body + len;
      if (op == 0) {
        if (!afterEnd) errorsAtEnd = b_->errors.size();
        afterEnd = true;
        b_->code.push_back(Insn{OpEnd});
        pos = next;
        continue;
      }
      decodeOne(op, body, len, next, jumps);
      pos = next;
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
        uint16_t op = b_->code[i].op;
        if (op == 0x3C || op == 0x41 || op == 0x9B || op == 0x8E || op == 0x8F) { f.def->needsScope = true; break; }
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
  struct PendingFn { FunctionDef* def; size_t startOff, endOff; };
  struct PendingTry { int32_t id; size_t catchOff, finallyOff, endOff; bool hasCatch, hasFinally; };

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
      if (c[i].op == OpPushRegister && room > 3 && next == 0x50 && c[i + 2].op == 0x87 &&
          c[i + 2].a == c[i].a && c[i + 3].op == 0x17)
        c[i].op = OpIncrementRegister;
      else if (c[i].op == OpPushValue && (next == 0x47 || next == 0x0B || next == 0x0C || next == 0x3F)) {
        c[i].op = OpPushValueArith;
        c[i].x = next;  // the next instruction may itself be fused later
      }
      else if (c[i].op == 0x47 && room > 2 && next == 0x87 && c[i + 2].op == 0x17)
        c[i].op = OpAddStoreRegister;
      else if (c[i].op == 0x87 && c[i + 1].op == 0x17) c[i].op = OpStoreRegisterPop;
      else if (room > 2 && c[i].op == 0x48 && c[i + 1].op == 0x12 && c[i + 2].op == 0x9D)
        c[i].op = OpLessNotIf;
      else if (room > 2 && c[i].op == 0x49 && c[i + 1].op == 0x12 && c[i + 2].op == 0x9D)
        c[i].op = OpEqualsNotIf;
      else if (c[i].op == 0x12 && next == 0x9D) c[i].op = OpNotIf;
      // Members of a variable or a register named from the constant pool.
      else if (c[i].op == OpPushPool && room > 3 && next == 0x1C && c[i + 2].op == OpPushPool &&
               c[i + 3].op == 0x4E)
        c[i].op = OpVarPoolGetMember;
      else if (c[i].op == OpPushRegister && room > 2 && next == OpPushPool && c[i + 2].op == 0x4E)
        c[i].op = OpRegPoolGetMember;
      else if (c[i].op == OpPushRegister && room > 2 && next == OpPushPool && c[i + 2].op == 0x52)
        c[i].op = OpRegPoolCallMethod;
      // A name pushed from the constant pool and read at once (variables, members, methods).
      else if (c[i].op == OpPushPool && next == 0x1C) c[i].op = OpPoolGetVariable;
      else if (c[i].op == OpPushPool && next == 0x4E) c[i].op = OpPoolGetMember;
      else if (c[i].op == OpPushPool && next == 0x52) c[i].op = OpPoolCallMethod;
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

  std::u16string readString(size_t& p, size_t end) {
    size_t s = p;
    while (p < end && data_[p] != 0) ++p;
    std::string raw(reinterpret_cast<const char*>(data_ + s), p - s);
    if (p < end) ++p;
    return b_->swfVersion >= 6 ? utf8ToUtf16(raw) : latin1ToUtf16(raw);
  }

  int32_t addConst(const Value& v) {
    b_->consts.push_back(v);
    return static_cast<int32_t>(b_->consts.size() - 1);
  }

  void emit(uint16_t op, int32_t a = 0, int32_t b = 0, uint16_t x = 0) {
    b_->code.push_back(Insn{op, x, a, b});
  }

  void decodeOne(uint8_t op, size_t p, size_t len, size_t next,
                 std::vector<std::pair<size_t, int32_t>>& jumps) {
    size_t end = p + len;
    auto u8 = [&](size_t at) -> uint32_t { return at < end ? data_[at] : 0; };
    auto u16 = [&](size_t at) -> uint32_t { return u8(at) | (u8(at + 1) << 8); };
    switch (op) {
      case 0x81:  // GotoFrame
        emit(op, static_cast<int32_t>(u16(p)));
        return;
      case 0x83: {  // GetURL
        size_t q = p;
        Str* url = heap_.string(readString(q, end));
        Str* target = heap_.string(readString(q, end));
        emit(op, addConst(Value::string(url)), addConst(Value::string(target)));
        return;
      }
      case 0x8A:  // WaitForFrame: frame, skip count
        emit(op, static_cast<int32_t>(u16(p)), static_cast<int32_t>(u8(p + 2)));
        return;
      case 0x8B: {  // SetTarget
        size_t q = p;
        emit(op, addConst(Value::string(heap_.string(readString(q, end)))));
        return;
      }
      case 0x8C: {  // GotoLabel
        size_t q = p;
        emit(op, addConst(Value::string(heap_.string(readString(q, end)))));
        return;
      }
      case 0x8D:  // WaitForFrame2: skip count
        emit(op, static_cast<int32_t>(u8(p)));
        return;
      case 0x96: {  // Push
        size_t q = p;
        while (q < end) {
          uint8_t t = data_[q++];
          switch (t) {
            case 0: emit(OpPushValue, addConst(Value::string(heap_.atom(readString(q, end))))); break;
            case 1: {
              float f = 0;
              if (q + 4 <= end) std::memcpy(&f, data_ + q, 4);
              q += 4;
              emit(OpPushValue, addConst(Value::number(f)));
              break;
            }
            case 2: emit(OpPushValue, addConst(Value::null())); break;
            case 3: emit(OpPushValue, addConst(Value::undefined())); break;
            case 4: emit(OpPushRegister, static_cast<int32_t>(u8(q))); q += 1; break;
            case 5: emit(OpPushValue, addConst(Value::boolean(u8(q) != 0))); q += 1; break;
            case 6: {
              // Doubles are stored as two little-endian 32-bit halves, high half first.
              uint8_t bytes[8] = {};
              for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(u8(q + i));
              uint8_t fixed[8];
              std::memcpy(fixed, bytes + 4, 4);
              std::memcpy(fixed + 4, bytes, 4);
              double d;
              std::memcpy(&d, fixed, 8);
              q += 8;
              emit(OpPushValue, addConst(Value::number(d)));
              break;
            }
            case 7: {
              int32_t i = static_cast<int32_t>(u8(q) | (u8(q + 1) << 8) | (u8(q + 2) << 16) | (u8(q + 3) << 24));
              q += 4;
              emit(OpPushValue, addConst(Value::number(i)));
              break;
            }
            case 8: emit(OpPushPool, static_cast<int32_t>(u8(q))); q += 1; break;
            case 9: emit(OpPushPool, static_cast<int32_t>(u16(q))); q += 2; break;
            default:
              error(u"unknown push type");
              q = end;
              break;
          }
        }
        return;
      }
      case 0x99:  // Jump
      case 0x9D: {  // If
        int16_t off = static_cast<int16_t>(u16(p));
        long target = static_cast<long>(next) + off;
        jumps.emplace_back(target < 0 ? size_ + 100 : static_cast<size_t>(target),
                           static_cast<int32_t>(b_->code.size()));
        emit(op, 0);
        return;
      }
      case 0x9A:  // GetURL2
        emit(op, static_cast<int32_t>(u8(p)));
        return;
      case 0x9F: {  // GotoFrame2: flags, optional scene bias
        uint32_t flags = u8(p);
        int32_t bias = (flags & 2) ? static_cast<int32_t>(u16(p + 1)) : 0;
        emit(op, static_cast<int32_t>(flags), bias);
        return;
      }
      case 0x87:  // StoreRegister
        emit(op, static_cast<int32_t>(u8(p)));
        return;
      case 0x88: {  // ConstantPool
        uint32_t count = u16(p);
        size_t q = p + 2;
        std::vector<Value> pool;
        for (uint32_t i = 0; i < count && q < end; ++i)
          pool.push_back(Value::string(heap_.atom(readString(q, end))));
        b_->pools.push_back(std::move(pool));
        emit(op, static_cast<int32_t>(b_->pools.size() - 1));
        return;
      }
      case 0x94: {  // With
        uint32_t size = u16(p);
        int32_t id = static_cast<int32_t>(b_->withEnds.size());
        b_->withEnds.push_back(0);
        markers_[next + size].push_back(Marker{OpWithEnd, id});
        emit(op, id);
        return;
      }
      case 0x9B:  // DefineFunction
      case 0x8E: {  // DefineFunction2
        auto def = std::make_unique<FunctionDef>();
        size_t q = p;
        std::u16string name = readString(q, end);
        def->name = name.empty() ? nullptr : heap_.atom(name);
        uint32_t count = u16(q);
        q += 2;
        if (op == 0x8E) {
          def->v2 = true;
          def->registerCount = static_cast<uint8_t>(u8(q));
          def->flags = static_cast<uint16_t>(u16(q + 1));
          q += 3;
          for (uint32_t i = 0; i < count && q < end; ++i) {
            def->paramRegs.push_back(static_cast<uint8_t>(u8(q)));
            ++q;
            def->params.push_back(heap_.atom(readString(q, end)));
          }
        } else {
          for (uint32_t i = 0; i < count && q < end; ++i) {
            def->params.push_back(heap_.atom(readString(q, end)));
            def->paramRegs.push_back(0);
          }
        }
        uint32_t codeSize = u16(end - 2 >= p ? end - 2 : p);
        if (len >= 2) codeSize = data_[end - 2] | (data_[end - 1] << 8);
        pendingFns_.push_back(PendingFn{def.get(), next, next + codeSize});
        b_->functions.push_back(std::move(def));
        emit(op, static_cast<int32_t>(b_->functions.size() - 1));
        return;
      }
      case 0x8F: {  // Try
        uint32_t flags = u8(p);
        uint32_t trySize = u16(p + 1), catchSize = u16(p + 3), finallySize = u16(p + 5);
        size_t q = p + 7;
        TryDef d;
        d.catchInRegister = (flags & 4) != 0;
        if (d.catchInRegister) d.catchRegister = static_cast<uint8_t>(u8(q));
        else d.catchName = heap_.atom(readString(q, end));
        int32_t id = static_cast<int32_t>(b_->tries.size());
        b_->tries.push_back(d);
        size_t catchOff = next + trySize;
        size_t finallyOff = catchOff + catchSize;
        size_t endOff = finallyOff + finallySize;
        bool hasCatch = (flags & 1) != 0;
        bool hasFinally = (flags & 2) != 0;
        markers_[catchOff].push_back(Marker{OpTryBodyEnd, id});
        markers_[finallyOff].push_back(Marker{OpCatchEnd, id});
        if (hasFinally) markers_[endOff].push_back(Marker{OpFinallyEnd, id});
        pendingTries_.push_back(PendingTry{id, catchOff, finallyOff, endOff, hasCatch, hasFinally});
        emit(op, id);
        return;
      }
      default:
        emit(op);
        return;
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
