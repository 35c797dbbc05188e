// TextField.StyleSheet: named styles kept twice, as the script gave them (`_css`, copied
// on the way in and out) and as text formats made by transform() (`_styles`). parseCSS
// reads "selector, selector { name: value; ... }" blocks; a block it cannot close makes
// the whole text refused with nothing changed. The projector loads no style files, so
// load() is refused.
#include <cmath>

#include "avm1/text.h"
#include "avm1/vm.h"
#include "class_installers.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Str;
using avm1::Value;
using avm1::Vm;

namespace {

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
Completion storeStyle(Vm& vm, Object* self, Str* name, const Value& style) {
  Object* css = table(vm, self, u"_css", true);
  Object* styles = table(vm, self, u"_styles", true);
  Object* given = style.asObject();
  Object* copy = given ? copyOf(vm, given) : nullptr;
  NLX_TRY(vm.pending());
  Value arg = copy ? Value::object(copy) : Value::null();
  Value format;
  NLX_TRY(vm.callMethod(self, vm.atom(u"transform"), Args{&arg, 1}, format));
  vm.setMember(css, name, copy ? Value::object(copy) : Value::null());
  vm.setMember(styles, name, format);
  return vm.pending();
}

Completion setStyle(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!self || a.size() == 0) return Completion::Normal;
  return storeStyle(vm, self, vm.atom(vm.toText(a[0])), a[1]);
}

Completion getStyle(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  r = Value::null();
  Object* css = self ? table(vm, self, u"_css", false) : nullptr;
  if (!css) return Completion::Normal;
  Value v;
  NLX_TRY(vm.getMember(css, vm.atom(vm.toText(a[0])), v));
  if (Object* o = v.asObject()) {
    Object* c = copyOf(vm, o);
    if (c) r = Value::object(c);
  }
  return vm.pending();
}

Completion getStyleNames(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  std::vector<Value> items;
  if (Object* css = self ? table(vm, self, u"_css", false) : nullptr) {
    std::vector<Str*> names;
    vm.enumerate(css, names);
    for (Str* n : names) items.push_back(Value::string(n));
  }
  r = Value::object(vm.newArray(items));
  return Completion::Normal;
}

Completion clear(NativeCall& nc, Args, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!self) return Completion::Normal;
  vm.defineValue(self, u"_css", Value::object(vm.newObject()), avm1::kDontEnum);
  vm.defineValue(self, u"_styles", Value::object(vm.newObject()), avm1::kDontEnum);
  return Completion::Normal;
}

Completion refuse(NativeCall& nc, Args, Value& r) {
  r = Value::boolean(false);
  return Completion::Normal;
}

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
  void skipSpace() {
    while (!atEnd() && space(t_[i_])) ++i_;
  }

  bool readSelectors(Block& b) {
    while (true) {
      skipSpace();
      size_t start = i_;
      while (!atEnd() && !space(t_[i_]) && t_[i_] != ',' && t_[i_] != '{') ++i_;
      if (i_ == start) return false;
      b.selectors.emplace_back(t_.substr(start, i_ - start));
      skipSpace();
      if (atEnd()) return false;
      if (t_[i_] == '{') {
        ++i_;
        return true;
      }
      if (t_[i_] != ',') return false;
      ++i_;
    }
  }

  // True when the block's brace closed it, false when the text ended inside it.
  bool readBody(Block& b) {
    while (true) {
      skipSpace();
      if (atEnd()) return false;
      if (t_[i_] == '}') {
        ++i_;
        return true;
      }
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

  bool fail() {
    failed_ = true;
    return false;
  }

  std::u16string_view t_;
  size_t i_ = 0;
  bool failed_ = false;
};

Completion parseCSS(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  r = Value::boolean(false);
  if (!self) return Completion::Normal;
  std::vector<Block> blocks;
  if (!CssReader(vm.toText(a[0])).read(blocks)) return Completion::Normal;
  for (const Block& b : blocks) {
    for (const std::u16string& sel : b.selectors) {
      Object* style = vm.newObject(vm.objectProto);
      for (const auto& [name, value] : b.properties) vm.setMember(style, vm.atom(name), vm.atomValue(value));
      NLX_TRY(storeStyle(vm, self, vm.atom(sel), Value::object(style)));
    }
  }
  r = Value::boolean(true);
  return Completion::Normal;
}

double colorOf(std::u16string_view s, bool& found) {
  found = false;
  if (s.size() != 7 || s[0] != '#') return 0;
  uint32_t v = 0;
  for (size_t i = 1; i < 7; ++i) {
    char16_t c = s[i];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return 0;
    v = v * 16 + uint32_t(d);
  }
  found = true;
  return v;
}

bool isSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A length such as "12px": leading spaces, a sign, then decimal digits; what follows the
// digits is ignored. NaN when there are no digits.
double leadingInteger(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  double v = 0;
  size_t start = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  if (i == start) return std::nan("");
  return negative ? -v : v;
}

std::u16string lowered(std::u16string s) {
  for (char16_t& c : s)
    if (c >= 'A' && c <= 'Z') c = char16_t(c - 'A' + 'a');
  return s;
}

// "  A ,, B " names the fonts "A " and "B ": each name loses its leading spaces and empty
// names are dropped.
std::u16string fontList(std::u16string_view s) {
  std::u16string out;
  size_t i = 0;
  while (i <= s.size()) {
    size_t comma = s.find(u',', i);
    if (comma == std::u16string_view::npos) comma = s.size();
    size_t b = i;
    while (b < comma && isSpace(s[b])) ++b;
    if (b < comma) {
      if (!out.empty()) out += u',';
      out.append(s.substr(b, comma - b));
    }
    i = comma + 1;
  }
  return out;
}

// The text format a style stands for. Only the members a style sheet understands are
// read; a member that is missing or false leaves the format's member unset, and words
// it does not recognise do too.
Completion transform(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  r = Value::null();
  if (a[0].isNullish()) return Completion::Normal;
  Object* style = vm.toObject(a[0]);
  Value ctor = vm.getOwnValue(vm.global, u"TextFormat");
  Value fmt;
  NLX_TRY(vm.construct(ctor, Args{}, fmt));
  Object* f = fmt.asObject();
  if (!f) return Completion::Normal;
  auto put = [&](const char16_t* name, const Value& v) { vm.setMember(f, vm.atom(name), v); };
  put(u"display", vm.atomValue(u"block"));
  put(u"kerning", Value::boolean(false));
  if (!style) {
    r = fmt;
    return Completion::Normal;
  }

  struct Read {
    const char16_t* name;
    Value v;
  };
  Read in[] = {{u"color"},       {u"display"},   {u"fontFamily"},    {u"fontSize"},      {u"fontStyle"},
               {u"fontWeight"},  {u"kerning"},   {u"leading"},       {u"letterSpacing"}, {u"marginLeft"},
               {u"marginRight"}, {u"textAlign"}, {u"textDecoration"}};
  for (Read& x : in) NLX_TRY(vm.getMember(style, vm.atom(x.name), x.v));
  auto given = [&](int i) { return vm.toBoolean(in[i].v); };
  auto text = [&](int i) { return vm.toText(in[i].v); };
  auto word = [&](int i) { return in[i].v.isString() ? vm.toText(in[i].v) : std::u16string(); };
  auto number = [&](int i) { return leadingInteger(text(i)); };

  bool found;
  double c = colorOf(word(0), found);
  if (found) put(u"color", Value::number(c));
  if (word(1) == u"inline" || word(1) == u"none") put(u"display", vm.atomValue(word(1)));
  if (given(2)) put(u"font", vm.atomValue(fontList(text(2))));
  if (given(3)) {
    double size = number(3);
    if (size > 0) put(u"size", Value::number(size));
  }
  if (word(4) == u"italic") put(u"italic", Value::boolean(true));
  else if (word(4) == u"normal") put(u"italic", Value::boolean(false));
  if (word(5) == u"bold") put(u"bold", Value::boolean(true));
  else if (word(5) == u"normal") put(u"bold", Value::boolean(false));
  if (given(6)) {
    double k = number(6);
    put(u"kerning", Value::boolean(word(6) == u"true" || (k == k && k != 0)));
  }
  if (given(7)) {
    double l = number(7);
    put(u"leading", Value::number(l == l ? l : 0));
  }
  if (given(8)) put(u"letterSpacing", Value::number(number(8)));
  const char16_t* margins[] = {u"leftMargin", u"rightMargin"};
  for (int m = 0; m < 2; ++m)
    if (given(9 + m)) {
      double v = number(9 + m);
      put(margins[m], Value::number(v > 0 ? v : 0));
    }
  std::u16string align = lowered(word(11));
  if (align == u"left" || align == u"center" || align == u"right" || align == u"justify")
    put(u"align", vm.atomValue(align));
  if (word(12) == u"underline") put(u"underline", Value::boolean(true));
  else if (word(12) == u"none") put(u"underline", Value::boolean(false));
  r = fmt;
  return vm.pending();
}

Completion styleSheetCtor(NativeCall& nc, Args, Value&) { return Completion::Normal; }

// parseColor(value): the value as text, "#RRGGBB", as the colour's number; else null.
Completion parseColor(NativeCall& nc, Args a, Value& r) {
  r = Value::null();
  if (a.size() == 0 || a[0].isUndefined()) return Completion::Normal;
  std::u16string t = nc.vm.toText(a[0]);
  NLX_TRY(nc.vm.pending());
  if (t.size() != 7 || t[0] != u'#') return Completion::Normal;
  uint32_t c = 0;
  for (size_t i = 1; i < 7; ++i) {
    char16_t h = t[i] >= u'A' && t[i] <= u'Z' ? static_cast<char16_t>(t[i] + 32) : t[i];
    int d = h >= u'0' && h <= u'9' ? h - u'0' : h >= u'a' && h <= u'f' ? h - u'a' + 10 : -1;
    if (d < 0) return Completion::Normal;
    c = c * 16 + static_cast<uint32_t>(d);
  }
  r = Value::number(c);
  return Completion::Normal;
}

// parseCSSFontFamily(name): the CSS generic families become the player's device fonts
// (mono, sans-serif and serif, in any case); other texts stay as they are, objects are
// read as text, and other values come back unchanged.
Completion parseCSSFontFamily(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  r = a.size() ? a[0] : Value();
  if (r.isObject()) {
    r = Value::string(vm.toStr(r));
    NLX_TRY(vm.pending());
  }
  if (!r.isString()) return Completion::Normal;
  std::u16string folded = avm1::foldText(r.s->text);
  if (folded == u"mono") r = vm.atomValue(u"_typewriter");
  else if (folded == u"sans-serif") r = vm.atomValue(u"_sans");
  else if (folded == u"serif") r = vm.atomValue(u"_serif");
  return Completion::Normal;
}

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
  vm.defineMethod(proto, u"parseColor", parseColor, kFixed);
  vm.defineMethod(proto, u"parseCSSFontFamily", parseCSSFontFamily, kFixed);
  vm.defineMethod(proto, u"setStyle", setStyle, kFixed);
  vm.defineMethod(proto, u"transform", transform, kFixed);
  vm.defineValue(textFieldCtor, u"StyleSheet", Value::object(ctor), avm1::kDontEnum | avm1::kVersion7);
}

}  // namespace nlx::movie
