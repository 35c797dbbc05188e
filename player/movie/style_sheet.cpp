// TextField.StyleSheet: named styles kept twice, as the script gave them (`_css`, copied
// on the way in and out) and as text formats made by transform() (`_styles`). parseCSS
// reads "selector, selector { name: value; ... }" blocks; a block it cannot close makes
// the whole text refused with nothing changed. The projector loads no style files, so
// load() is refused.
#include "avm1/vm.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Str;
using avm1::Value;
using avm1::Vm;

namespace {

bool ok(Vm& vm) { return !vm.throwing && !vm.aborted; }

Object* table(Vm& vm, Object* self, const char16_t* name, bool create) {
  Object* t = vm.getOwnValue(self, name).asObject();
  if (!t && create) {
    t = vm.newObject();
    vm.defineValue(self, name, Value::object(t), avm1::kDontEnum);
  }
  return t;
}

// A plain copy of the enumerable members of `from`.
Object* copyOf(Vm& vm, Object* from) {
  Object* c = vm.newObject(vm.objectProto);
  std::vector<Str*> names;
  vm.enumerate(from, names);
  for (Str* n : names) {
    Value v;
    if (!vm.getMember(from, n, v)) return nullptr;
    vm.setMember(c, n, v);
  }
  return c;
}

// Stores one style under `name` and its transformed text format; a style that is not an
// object keeps the name with no style.
bool storeStyle(Vm& vm, Object* self, Str* name, const Value& style) {
  Object* css = table(vm, self, u"_css", true);
  Object* styles = table(vm, self, u"_styles", true);
  Object* given = style.asObject();
  Object* copy = given ? copyOf(vm, given) : nullptr;
  if (!ok(vm)) return false;
  Value arg = copy ? Value::object(copy) : Value::null();
  Value format;
  if (!vm.callMethod(self, vm.atom(u"transform"), Args{&arg, 1}, format)) return false;
  vm.setMember(css, name, copy ? Value::object(copy) : Value::null());
  vm.setMember(styles, name, format);
  return ok(vm);
}

bool setStyle(Vm& vm, Object* self, Args a, Value&) {
  if (!self || a.size() == 0) return true;
  return storeStyle(vm, self, vm.atom(vm.toText(a[0])), a[1]);
}

bool getStyle(Vm& vm, Object* self, Args a, Value& r) {
  r = Value::null();
  Object* css = self ? table(vm, self, u"_css", false) : nullptr;
  if (!css) return true;
  Value v;
  if (!vm.getMember(css, vm.atom(vm.toText(a[0])), v)) return false;
  if (Object* o = v.asObject()) {
    Object* c = copyOf(vm, o);
    if (c) r = Value::object(c);
  }
  return ok(vm);
}

bool getStyleNames(Vm& vm, Object* self, Args, Value& r) {
  std::vector<Value> items;
  if (Object* css = self ? table(vm, self, u"_css", false) : nullptr) {
    std::vector<Str*> names;
    vm.enumerate(css, names);
    for (Str* n : names) items.push_back(Value::string(n));
  }
  r = Value::object(vm.newArray(items));
  return true;
}

bool clear(Vm& vm, Object* self, Args, Value&) {
  if (!self) return true;
  vm.defineValue(self, u"_css", Value::object(vm.newObject()), avm1::kDontEnum);
  vm.defineValue(self, u"_styles", Value::object(vm.newObject()), avm1::kDontEnum);
  return true;
}

bool refuse(Vm&, Object*, Args, Value& r) { r = Value::boolean(false); return true; }


// "font-size" is read as "fontSize": a dash is dropped and the character after it raised.
std::u16string propertyName(std::u16string_view s) {
  std::u16string out;
  bool raise = false;
  for (char16_t c : s) {
    if (raise) {
      out += c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : c;
      raise = false;
    } else if (c == '-') {
      raise = true;
    } else {
      out += c;
    }
  }
  return out;
}

struct Block {
  std::vector<std::u16string> selectors;
  std::vector<std::pair<std::u16string, std::u16string>> properties;
};

// Reads the whole text before anything is stored, so a text it refuses changes nothing.
// Selectors end at a space, comma or brace; a property name runs to its colon (it may
// hold semicolons and braces, and spaces only at its end), a value to ";" or "}". The
// text may end inside a block only where a new property name would start.
class CssReader {
 public:
  explicit CssReader(std::u16string_view t) : t_(t) {}

  bool read(std::vector<Block>& out) {
    while (true) {
      skipSpace();
      if (atEnd()) return true;
      Block b;
      if (!readSelectors(b)) return false;
      bool closed = readBody(b);
      if (failed_) return false;
      out.push_back(std::move(b));
      if (!closed) return true;
    }
  }

 private:
  bool atEnd() const { return i_ >= t_.size(); }
  static bool space(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  void skipSpace() { while (!atEnd() && space(t_[i_])) ++i_; }

  bool readSelectors(Block& b) {
    while (true) {
      skipSpace();
      size_t start = i_;
      while (!atEnd() && !space(t_[i_]) && t_[i_] != ',' && t_[i_] != '{') ++i_;
      if (i_ == start) return false;
      b.selectors.emplace_back(t_.substr(start, i_ - start));
      skipSpace();
      if (atEnd()) return false;
      if (t_[i_] == '{') { ++i_; return true; }
      if (t_[i_] != ',') return false;
      ++i_;
    }
  }

  // True when the block's brace closed it, false when the text ended inside it.
  bool readBody(Block& b) {
    while (true) {
      skipSpace();
      if (atEnd()) return false;
      if (t_[i_] == '}') { ++i_; return true; }
      size_t start = i_;
      bool spaceSeen = false;
      while (!atEnd() && t_[i_] != ':') {
        if (space(t_[i_])) spaceSeen = true;
        else if (spaceSeen) return fail();
        ++i_;
      }
      if (atEnd()) return fail();
      std::u16string name = propertyName(t_.substr(start, i_ - start));
      ++i_;
      skipSpace();
      size_t vstart = i_;
      while (!atEnd() && t_[i_] != ';' && t_[i_] != '}') ++i_;
      if (atEnd()) return fail();
      if (!name.empty()) b.properties.emplace_back(std::move(name), std::u16string(t_.substr(vstart, i_ - vstart)));
      if (t_[i_++] == '}') return true;
    }
  }

  bool fail() { failed_ = true; return false; }

  std::u16string_view t_;
  size_t i_ = 0;
  bool failed_ = false;
};

bool parseCSS(Vm& vm, Object* self, Args a, Value& r) {
  r = Value::boolean(false);
  if (!self) return true;
  std::vector<Block> blocks;
  if (!CssReader(vm.toText(a[0])).read(blocks)) return true;
  for (const Block& b : blocks) {
    for (const std::u16string& sel : b.selectors) {
      Object* style = vm.newObject(vm.objectProto);
      for (const auto& [name, value] : b.properties) vm.setMember(style, vm.atom(name), vm.atomValue(value));
      if (!storeStyle(vm, self, vm.atom(sel), Value::object(style))) return false;
    }
  }
  r = Value::boolean(true);
  return true;
}

double colorOf(std::u16string_view s, bool& found) {
  found = false;
  if (s.size() != 7 || s[0] != '#') return 0;
  uint32_t v = 0;
  for (size_t i = 1; i < 7; ++i) {
    char16_t c = s[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return 0;
    v = v * 16 + uint32_t(d);
  }
  found = true;
  return v;
}

// The text format a style stands for: only the members a style sheet understands are
// read, and values it does not recognise leave the format's member unset.
bool transform(Vm& vm, Object*, Args a, Value& r) {
  r = Value::null();
  Object* style = a[0].asObject();
  if (!style) return true;
  Value ctor = vm.getOwnValue(vm.global, u"TextFormat");
  Value fmt;
  if (!vm.construct(ctor, Args{}, fmt)) return false;
  Object* f = fmt.asObject();
  if (!f) return true;
  auto read = [&](const char16_t* name, Value& v) { return vm.getMember(style, vm.atom(name), v); };
  auto put = [&](const char16_t* name, const Value& v) { vm.setMember(f, vm.atom(name), v); };
  Value v;
  put(u"display", vm.atomValue(u"block"));
  put(u"kerning", Value::boolean(false));
  if (!read(u"color", v)) return false;
  if (v.isString()) {
    bool found;
    double c = colorOf(vm.toText(v), found);
    if (found) put(u"color", Value::number(c));
  }
  if (!read(u"display", v)) return false;
  if (v.isString()) {
    std::u16string d = vm.toText(v);
    if (d == u"inline" || d == u"none") put(u"display", vm.atomValue(d));
  }
  if (!read(u"fontFamily", v)) return false;
  if (!v.isNullish() && vm.toBoolean(v)) put(u"font", Value::string(vm.toStr(v)));
  if (!read(u"textAlign", v)) return false;
  if (v.isString()) {
    std::u16string d = vm.toText(v);
    if (d == u"left" || d == u"center" || d == u"right" || d == u"justify") put(u"align", vm.atomValue(d));
  }
  if (!read(u"textDecoration", v)) return false;
  if (v.isString()) {
    std::u16string d = vm.toText(v);
    if (d == u"underline") put(u"underline", Value::boolean(true));
    else if (d == u"none") put(u"underline", Value::boolean(false));
  }
  r = fmt;
  return ok(vm);
}

bool styleSheetCtor(Vm&, Object*, Args, Value&) { return true; }

}  // namespace

void installStyleSheetClass(Vm& vm, Object* textFieldCtor) {
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(styleSheetCtor, proto);
  constexpr uint16_t kFixed = avm1::kDontEnum | avm1::kDontDelete | avm1::kReadOnly;
  vm.defineMethod(proto, u"clear", clear, kFixed);
  vm.defineMethod(proto, u"getStyle", getStyle, kFixed);
  vm.defineMethod(proto, u"getStyleNames", getStyleNames, kFixed);
  vm.defineMethod(proto, u"load", refuse, kFixed);
  vm.defineMethod(proto, u"parseCSS", parseCSS, kFixed);
  vm.defineMethod(proto, u"parse", parseCSS, kFixed);
  vm.defineMethod(proto, u"setStyle", setStyle, kFixed);
  vm.defineMethod(proto, u"transform", transform, kFixed);
  vm.defineValue(textFieldCtor, u"StyleSheet", Value::object(ctor), avm1::kDontEnum | avm1::kVersion7);
}

}  // namespace nlx::movie
