#include "heap.h"

#include <new>

#include "memory_budget.h"
#include "text.h"
#include "value.h"

namespace nlx::avm1 {

void Str::trace(Tracer& t) {
  if (atom && atom != this) t.mark(atom);
  if (folded && folded != this) t.mark(folded);
  if (text.left()) {
    t.mark(const_cast<Str*>(text.left()));
    t.mark(const_cast<Str*>(text.right()));
  }
}

StrText::StrText(const Str* left, const Str* right)
    : left_(left), right_(right), length_(left->text.size() + right->text.size()) {}

void StrText::join() const {
  // Walk the tree of pending parts left to right with an explicit stack: ropes built by
  // a loop are as deep as the loop ran.
  std::u16string out;
  out.reserve(length_);
  std::vector<const StrText*> todo;
  todo.push_back(this);
  while (!todo.empty()) {
    const StrText* t = todo.back();
    todo.pop_back();
    if (t->left_) {
      todo.push_back(&t->right_->text);
      todo.push_back(&t->left_->text);
    } else {
      out += t->flat_;
    }
  }
  flat_ = std::move(out);
  left_ = right_ = nullptr;
}

Str* Heap::concat(Str* a, Str* b) {
  // Short results are cheaper to copy than to keep as parts.
  constexpr size_t kRopeMin = 64;
  if (b->text.empty()) return a;
  if (a->text.empty()) return b;
  size_t n = a->text.size() + b->text.size();
  // Parts are joined on first read: a text that could never be joined within the memory
  // budget fails now, where the script that makes it is stopped.
  if (n > memory_budget::limit() / sizeof(char16_t)) throw std::bad_alloc();
  if (n < kRopeMin) {
    std::u16string s;
    s.reserve(n);
    s += a->text.get();
    s += b->text.get();
    return string(std::move(s));
  }
  return make<Str>(static_cast<const Str*>(a), static_cast<const Str*>(b));
}

void Tracer::mark(const Value& v) {
  if (v.type == Type::String) mark(v.s);
  else if (v.type == Type::Object) mark(reinterpret_cast<Cell*>(v.o));
}

Heap::~Heap() {
  Cell* c = head_;
  while (c) {
    Cell* n = c->gcNext;
    release(c);
    c = n;
  }
  for (void* chunk : chunks_) ::operator delete(chunk);
}

void* Heap::carveBlock(size_t blockClass) {
  const size_t bytes = blockClass * kBlockGrain;
  if (carveLeft_ < bytes) {
    // The rest of the old chunk is too small for this size; smaller sizes no longer
    // look there either, which wastes under one block per chunk.
    char* chunk = static_cast<char*>(::operator new(kChunkBytes));
    try {
      chunks_.push_back(chunk);
    } catch (...) {
      ::operator delete(chunk);
      throw;
    }
    carve_ = chunk;
    carveLeft_ = kChunkBytes;
  }
  void* block = carve_;
  carve_ += bytes;
  carveLeft_ -= bytes;
  return block;
}

void Heap::release(Cell* c) {
  const size_t blockClass = c->gcBlockClass;
  if (blockClass == 0) {
    delete c;
    return;
  }
  c->~Cell();
  giveBlock(c, blockClass);
}

Str* Heap::atom(std::u16string_view text) {
  auto it = atoms_.find(text);
  if (it != atoms_.end()) return it->second;
  Str* s = make<Str>(std::u16string(text));
  s->text.get();
  s->atom = s;
  s->gcIsAtom = true;
  atoms_.emplace(std::u16string_view(s->text.get()), s);
  std::u16string f = foldText(text);
  if (f == s->text) s->folded = s;
  else s->folded = atom(std::u16string_view(f));
  return s;
}

void Heap::collect(const std::function<void(Tracer&)>& roots) {
  Tracer t;
  roots(t);
  t.drain();
  Cell** link = &head_;
  size_t live = 0;
  while (Cell* c = *link) {
    if (c->gcMarked) {
      c->gcMarked = false;
      ++live;
      link = &c->gcNext;
    } else {
      *link = c->gcNext;
      if (c->gcIsAtom) atoms_.erase(std::u16string_view(static_cast<Str*>(c)->text));
      release(c);
    }
  }
  count_ = live;
  threshold_ = live * 2 < 100000 ? 100000 : live * 2;
  externalThreshold_ = external_ * 2 < kMinExternalThreshold ? kMinExternalThreshold : external_ * 2;
  ++collections_;
}

}  // namespace nlx::avm1
