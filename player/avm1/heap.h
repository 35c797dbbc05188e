// The garbage-collected heap: every script-visible object, string, scope and code block
// is a Cell. Collection is mark and sweep from roots the virtual machine names.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nlx::avm1 {

struct Value;
class Tracer;

struct Cell {
  Cell* gcNext = nullptr;
  bool gcMarked = false;
  bool gcIsAtom = false;
  virtual ~Cell() = default;
  virtual void trace(Tracer&) {}
};

// A string value. Atoms are interned strings used as property names; every atom knows
// its case-folded twin so movies up to SWF 6 can look names up without regard to case.
struct Str : Cell {
  std::u16string text;
  Str* atom = nullptr;    // interned twin, once known (this for atoms)
  Str* folded = nullptr;  // atoms only: the lower-case atom
  explicit Str(std::u16string t) : text(std::move(t)) {}
  void trace(Tracer& t) override;
};

class Tracer {
 public:
  void mark(Cell* c) {
    if (c && !c->gcMarked) { c->gcMarked = true; gray_.push_back(c); }
  }
  void mark(const Value& v);
  void drain() {
    while (!gray_.empty()) { Cell* c = gray_.back(); gray_.pop_back(); c->trace(*this); }
  }
 private:
  std::vector<Cell*> gray_;
};

class Heap {
 public:
  Heap() = default;
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  ~Heap();

  template <class T, class... A>
  T* make(A&&... args) {
    T* c = new T(std::forward<A>(args)...);
    c->gcNext = head_;
    head_ = c;
    ++count_;
    return c;
  }
  Str* string(std::u16string text) { return make<Str>(std::move(text)); }
  // The interned string with this text (created on first use).
  Str* atom(std::u16string_view text);
  Str* atom(Str* s) {
    if (!s->atom) s->atom = atom(std::u16string_view(s->text));
    return s->atom;
  }

  bool wantsCollect() const { return count_ >= threshold_; }
  // Marks from roots(), frees everything unreached, and sets the next threshold.
  void collect(const std::function<void(Tracer&)>& roots);
  size_t cellCount() const { return count_; }
  size_t collections() const { return collections_; }

 private:
  Cell* head_ = nullptr;
  size_t count_ = 0;
  size_t threshold_ = 100000;
  size_t collections_ = 0;
  std::unordered_map<std::u16string_view, Str*> atoms_;
};

}  // namespace nlx::avm1
