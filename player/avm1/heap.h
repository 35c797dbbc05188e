// The garbage-collected heap: every script-visible object, string, scope and code block
// is a Cell. Collection is mark and sweep from roots the virtual machine names.
#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NLX_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NLX_HEAP_SANITIZED 1
#endif
#endif
#ifndef NLX_HEAP_SANITIZED
#define NLX_HEAP_SANITIZED 0
#endif

namespace nlx::avm1 {

struct Value;
class Tracer;

struct Cell {
  Cell* gcNext = nullptr;
  bool gcMarked = false;
  bool gcIsAtom = false;
  uint8_t gcBlockClass = 0;  // the heap's block size it lives in; 0 for a general allocation
  virtual ~Cell() = default;
  virtual void trace(Tracer&) {}
};

struct Str;

// The characters of a string value. A concatenation of long strings is kept as a pair of
// parts and joined on first read, so building a text piece by piece costs time in
// proportion to its length instead of to its length squared. Reads see a plain
// std::u16string; the length is known without joining.
class StrText {
 public:
  StrText() = default;
  StrText(std::u16string t) : flat_(std::move(t)), length_(flat_.size()) {}
  StrText(const char16_t* t) : flat_(t), length_(flat_.size()) {}
  StrText(const StrText& o) : flat_(o.get()), length_(flat_.size()) {}
  StrText& operator=(const StrText& o) {
    if (this != &o) {
      flat_ = o.get();
      left_ = right_ = nullptr;
      length_ = flat_.size();
    }
    return *this;
  }
  // Pending join of two strings (both stay alive through the owner's trace).
  StrText(const Str* left, const Str* right);

  const std::u16string& get() const {
    if (left_) join();
    return flat_;
  }
  operator const std::u16string&() const { return get(); }
  operator std::u16string_view() const { return get(); }

  size_t size() const { return length_; }
  size_t length() const { return length_; }
  bool empty() const { return length_ == 0; }
  char16_t operator[](size_t i) const { return get()[i]; }
  const char16_t* data() const { return get().data(); }
  const char16_t* c_str() const { return get().c_str(); }
  const char16_t* begin() const { return get().data(); }
  const char16_t* end() const { return get().data() + length_; }
  char16_t front() const { return get().front(); }
  char16_t back() const { return get().back(); }
  std::u16string substr(size_t pos = 0, size_t n = std::u16string::npos) const { return get().substr(pos, n); }
  size_t find(char16_t c, size_t pos = 0) const { return get().find(c, pos); }
  size_t find(std::u16string_view t, size_t pos = 0) const { return get().find(t, pos); }
  size_t rfind(char16_t c, size_t pos = std::u16string::npos) const { return get().rfind(c, pos); }
  size_t rfind(std::u16string_view t, size_t pos = std::u16string::npos) const { return get().rfind(t, pos); }
  int compare(std::u16string_view t) const { return std::u16string_view(get()).compare(t); }

  // Parts still waiting to be joined (for the collector).
  const Str* left() const { return left_; }
  const Str* right() const { return right_; }

 private:
  void join() const;
  mutable std::u16string flat_;
  mutable const Str* left_ = nullptr;
  mutable const Str* right_ = nullptr;
  size_t length_ = 0;
};

inline std::u16string_view textView(const StrText& t) { return t.get(); }
inline bool operator==(const StrText& a, const StrText& b) {
  return a.size() == b.size() && textView(a) == textView(b);
}
inline bool operator==(const StrText& a, std::u16string_view b) { return textView(a) == b; }
inline bool operator==(const StrText& a, const char16_t* b) { return textView(a) == b; }
inline bool operator==(const StrText& a, const std::u16string& b) { return textView(a) == b; }
inline auto operator<=>(const StrText& a, const StrText& b) { return textView(a) <=> textView(b); }
inline auto operator<=>(const StrText& a, std::u16string_view b) { return textView(a) <=> b; }
inline auto operator<=>(const StrText& a, const char16_t* b) { return textView(a) <=> std::u16string_view(b); }
inline auto operator<=>(const StrText& a, const std::u16string& b) { return textView(a) <=> std::u16string_view(b); }
inline std::u16string operator+(const StrText& a, const StrText& b) { return a.get() + b.get(); }
inline std::u16string operator+(const StrText& a, std::u16string_view b) {
  std::u16string r = a.get();
  r += b;
  return r;
}
inline std::u16string operator+(const StrText& a, const char16_t* b) { return a.get() + b; }
inline std::u16string operator+(const StrText& a, const std::u16string& b) { return a.get() + b; }
inline std::u16string operator+(const StrText& a, char16_t b) { return a.get() + b; }
inline std::u16string operator+(const std::u16string& a, const StrText& b) { return a + b.get(); }
inline std::u16string operator+(std::u16string&& a, const StrText& b) {
  a += b.get();
  return std::move(a);
}
inline std::u16string operator+(const char16_t* a, const StrText& b) { return a + b.get(); }
inline std::u16string operator+(char16_t a, const StrText& b) { return a + b.get(); }

// A string value. Atoms are interned strings used as property names; every atom knows
// its case-folded twin so movies up to SWF 6 can look names up without regard to case.
struct Str : Cell {
  StrText text;
  Str* atom = nullptr;    // interned twin, once known (this for atoms)
  Str* folded = nullptr;  // atoms only: the lower-case atom
  int8_t pathName = -1;   // holds ':', '.' or '/' (1) or not (0); -1 until asked
  // What a variable of this name stands for before any scope is asked (a VarName, or -1
  // until asked): the same names are read again and again, and telling `this`, _global,
  // _root and _levelN apart took case folding and text compares every time.
  int8_t varName = -1;
  // Kept by the movie layer for a name it looks up on every clip access: its display
  // property index (-1 for none) and the level a "_levelN" name gives (-1 for none);
  // -2 until first asked.
  int8_t displayProperty = -2;
  int32_t varLevel = 0;  // with varName Level: the level number after the prefix
  int32_t displayLevel = -2;
  explicit Str(std::u16string t) : text(std::move(t)) {}
  Str(const Str* left, const Str* right) : text(left, right) {}
  void trace(Tracer& t) override;
};

class Tracer {
 public:
  void mark(Cell* c) {
    if (c && !c->gcMarked) {
      c->gcMarked = true;
      gray_.push_back(c);
    }
  }
  void mark(const Value& v);
  void drain() {
    while (!gray_.empty()) {
      Cell* c = gray_.back();
      gray_.pop_back();
      c->trace(*this);
    }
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
    constexpr size_t blockClass = blockClassOf(sizeof(T));
    T* c;
    if constexpr (blockClass == 0 || alignof(T) > kBlockGrain) {
      c = new T(std::forward<A>(args)...);
    } else {
      void* block = takeBlock(blockClass);
      try {
        c = new (block) T(std::forward<A>(args)...);
      } catch (...) {
        giveBlock(block, blockClass);
        throw;
      }
      c->gcBlockClass = static_cast<uint8_t>(blockClass);
    }
    c->gcNext = head_;
    head_ = c;
    ++count_;
    return c;
  }
  Str* string(std::u16string text) { return make<Str>(std::move(text)); }
  // a followed by b; long results are joined lazily.
  Str* concat(Str* a, Str* b);
  // The interned string with this text (created on first use).
  Str* atom(std::u16string_view text);
  Str* atom(Str* s) {
    if (!s->atom) s->atom = atom(std::u16string_view(s->text));
    return s->atom;
  }

  // Memory cells hold outside the heap (bitmap pixels): adding to it can call for a
  // collection too, so scripts that drop big buffers get them freed in time.
  void adjustExternal(std::ptrdiff_t bytes) { external_ += static_cast<size_t>(bytes); }
  size_t externalBytes() const { return external_; }
  bool wantsCollect() const { return count_ >= threshold_ || external_ >= externalThreshold_; }
  // Marks from roots(), frees everything unreached, and sets the next threshold.
  void collect(const std::function<void(Tracer&)>& roots);
  size_t cellCount() const { return count_; }
  size_t collections() const { return collections_; }

 private:
  // Cells of up to kBlockClasses * kBlockGrain bytes come from this heap's own blocks,
  // kept on a free list per size once collected: scripts make and drop cells by the
  // thousand, and a general allocation for each cost more than most of what they do.
  // Blocks go back to the system with the heap.
  static constexpr size_t kBlockGrain = 16;
  static constexpr size_t kBlockClasses = 16;
  static constexpr size_t kChunkBytes = 64 * 1024;
  static constexpr size_t blockClassOf(size_t bytes) {
#if NLX_HEAP_SANITIZED
    // Under the address sanitizer every cell is its own allocation, so a cell used after
    // it was collected is still caught.
    (void)bytes;
    return 0;
#else
    return bytes <= kBlockGrain * kBlockClasses ? (bytes + kBlockGrain - 1) / kBlockGrain : 0;
#endif
  }
  struct FreeBlock {
    FreeBlock* next;
  };
  void* takeBlock(size_t blockClass) {
    if (FreeBlock* b = free_[blockClass]) {
      free_[blockClass] = b->next;
      return b;
    }
    return carveBlock(blockClass);
  }
  void giveBlock(void* block, size_t blockClass) {
    auto* b = static_cast<FreeBlock*>(block);
    b->next = free_[blockClass];
    free_[blockClass] = b;
  }
  void* carveBlock(size_t blockClass);
  void release(Cell* c);  // runs its destructor and frees its memory
  FreeBlock* free_[kBlockClasses + 1] = {};
  char* carve_ = nullptr;
  size_t carveLeft_ = 0;
  std::vector<void*> chunks_;
  Cell* head_ = nullptr;
  size_t count_ = 0;
  size_t threshold_ = 100000;
  static constexpr size_t kMinExternalThreshold = size_t{64} << 20;
  size_t external_ = 0;
  size_t externalThreshold_ = kMinExternalThreshold;
  size_t collections_ = 0;
  std::unordered_map<std::u16string_view, Str*> atoms_;
};

}  // namespace nlx::avm1
