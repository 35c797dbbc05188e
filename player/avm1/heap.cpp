#include "heap.h"

#include "text.h"
#include "value.h"

namespace nlx::avm1 {

void Str::trace(Tracer& t) {
  if (atom && atom != this) t.mark(atom);
  if (folded && folded != this) t.mark(folded);
}

void Tracer::mark(const Value& v) {
  if (v.type == Type::String) mark(v.s);
  else if (v.type == Type::Object) mark(reinterpret_cast<Cell*>(v.o));
}

Heap::~Heap() {
  Cell* c = head_;
  while (c) { Cell* n = c->gcNext; delete c; c = n; }
}

Str* Heap::atom(std::u16string_view text) {
  auto it = atoms_.find(text);
  if (it != atoms_.end()) return it->second;
  Str* s = make<Str>(std::u16string(text));
  s->atom = s;
  s->gcIsAtom = true;
  atoms_.emplace(std::u16string_view(s->text), s);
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
      delete c;
    }
  }
  count_ = live;
  threshold_ = live * 2 < 100000 ? 100000 : live * 2;
  ++collections_;
}

}  // namespace nlx::avm1
