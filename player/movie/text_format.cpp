// TextFormat objects and the text field methods that read and write character formats.
#include "text_format.h"

#include <algorithm>
#include <cmath>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "clip.h"
#include "player_impl.h"
#include "text_field.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

void TextFormatValues::apply(const TextFormatValues& other) {
  for (size_t i = 0; i < v.size(); ++i)
    if (other.v[i].set) v[i] = other.v[i];
}

void TextFormatValues::intersect(const TextFormatValues& other) {
  for (size_t i = 0; i < v.size(); ++i)
    if (!(v[i] == other.v[i])) v[i] = TextFormatValue{};
}

namespace {

enum class Kind { Text, Number, Flag, List };

struct FieldInfo { const char16_t* name; Kind kind; };
const FieldInfo kFields[kFmtFieldCount] = {
    {u"font", Kind::Text}, {u"size", Kind::Number}, {u"color", Kind::Number}, {u"bold", Kind::Flag},
    {u"italic", Kind::Flag}, {u"underline", Kind::Flag}, {u"url", Kind::Text}, {u"target", Kind::Text},
    {u"align", Kind::Text}, {u"leftMargin", Kind::Number}, {u"rightMargin", Kind::Number},
    {u"indent", Kind::Number}, {u"leading", Kind::Number}, {u"blockIndent", Kind::Number},
    {u"bullet", Kind::Flag}, {u"tabStops", Kind::List}, {u"kerning", Kind::Flag},
    {u"letterSpacing", Kind::Number}, {u"display", Kind::Text}};

TextFormatValue textValue(std::u16string t) { TextFormatValue f; f.set = true; f.text = std::move(t); return f; }
TextFormatValue numberValue(double n) { TextFormatValue f; f.set = true; f.number = n; return f; }

MovieClip* fieldOf(Object* o) {
  if (!o || !o->isDisplayObject()) return nullptr;
  auto* c = static_cast<MovieClip*>(o);
  return c->displayKind == MovieClip::Text ? c : nullptr;
}

// Integer the player stores for sizes and margins: truncated, non-finite as 0.
double wholeNumber(double d) { return std::isfinite(d) ? std::trunc(d) : 0; }

uint32_t colourOf(double d) {
  if (!std::isfinite(d)) return 0;
  double t = std::fmod(std::trunc(d), 4294967296.0);
  if (t < 0) t += 4294967296.0;
  return static_cast<uint32_t>(t) & 0xFFFFFF;
}

// Reads the set fields of a script TextFormat (null and undefined leave a field unset).
TextFormatValues readFormat(Vm& vm, Object* o) {
  TextFormatValues out;
  if (!o) return out;
  for (int i = 0; i < kFmtFieldCount; ++i) {
    Value x;
    if (!vm.getMember(o, vm.atom(kFields[i].name), x)) { vm.clearAbort(); continue; }
    if (x.isUndefined() || x.isNull()) continue;
    TextFormatValue& f = out.v[i];
    switch (kFields[i].kind) {
      case Kind::Text: {
        std::u16string t = vm.toText(x);
        if (i == kFmtAlign) {
          std::u16string a = avm1::foldText(t);
          if (a != u"left" && a != u"center" && a != u"right" && a != u"justify") continue;
          t = a;
        }
        f = textValue(t);
        break;
      }
      case Kind::Number: {
        double d = vm.toNumber(x);
        f = numberValue(i == kFmtColor ? colourOf(d) : wholeNumber(d));
        break;
      }
      case Kind::Flag: f = numberValue(vm.toBoolean(x) ? 1 : 0); break;
      case Kind::List: {
        Object* arr = x.asObject();
        if (!arr || arr->kind != avm1::ObjKind::Array) continue;
        f.set = true;
        for (const Value& item : static_cast<avm1::ArrayObject*>(arr)->items) f.list.push_back(wholeNumber(vm.toNumber(item)));
        break;
      }
    }
  }
  return out;
}

Object* textFormatPrototype(Vm& vm) {
  Object* ctor = vm.getOwnValue(vm.global, u"TextFormat").asObject();
  return ctor ? vm.getOwnValue(ctor, u"prototype").asObject() : nullptr;
}

// Writes every field onto `o`: set fields as values, unset ones as null.
void writeFormat(Vm& vm, Object* o, const TextFormatValues& fmt) {
  for (int i = 0; i < kFmtFieldCount; ++i) {
    const TextFormatValue& f = fmt.v[i];
    Value x = Value::null();
    if (f.set) {
      switch (kFields[i].kind) {
        case Kind::Text: x = vm.strValue(f.text); break;
        case Kind::Number: x = Value::number(f.number); break;
        case Kind::Flag: x = Value::boolean(f.number != 0); break;
        case Kind::List: {
          std::vector<Value> items;
          for (double d : f.list) items.push_back(Value::number(d));
          x = Value::object(vm.newArray(items));
          break;
        }
      }
    }
    vm.setMember(o, vm.atom(kFields[i].name), x);
  }
}

Value newFormatObject(Vm& vm, const TextFormatValues& fmt) {
  Object* o = vm.newObject(textFormatPrototype(vm));
  writeFormat(vm, o, fmt);
  return Value::object(o);
}

// new TextFormat(font, size, color, bold, italic, underline, url, target, align,
//                leftMargin, rightMargin, indent, leading): omitted arguments read null.
bool textFormatCtor(Vm& vm, Object* self, Args a, Value&) {
  if (!self) return true;
  for (int i = 0; i < kFmtFieldCount; ++i) vm.setMember(self, vm.atom(kFields[i].name), Value::null());
  for (size_t i = 0; i < a.size() && i <= kFmtLeading; ++i) vm.setMember(self, vm.atom(kFields[i].name), a[i]);
  // Normalise what was given through the same coercions a text field applies.
  writeFormat(vm, self, readFormat(vm, self));
  return true;
}

// The character formats of a field, one per character of its current text.
std::vector<TextFormatValues>& charFormats(MovieClip& f, Vm& vm) {
  TextFieldState& s = f.textState;
  ensureTextFormats(s);
  size_t n = textFieldText(f, vm).size();
  if (s.charFormats.size() != n) s.charFormats.resize(n, s.newFormat);
  return s.charFormats;
}

// The character range [begin, end) named by optional index arguments, clamped to the text.
bool rangeOf(Vm& vm, Args a, size_t count, size_t length, size_t& begin, size_t& end) {
  begin = 0;
  end = length;
  auto index = [&](const Value& v, size_t& out) {
    double d = vm.toNumber(v);
    out = !std::isfinite(d) || d < 0 ? 0 : static_cast<size_t>(std::min(d, static_cast<double>(length)));
  };
  if (count >= 1) {
    index(a[0], begin);
    end = count >= 2 ? 0 : begin + 1;
    if (count >= 2) index(a[1], end);
    end = std::min(end, length);
  }
  return begin < end;
}

bool tfGetTextFormat(Vm& vm, Object* self, Args a, Value& r) {
  MovieClip* f = fieldOf(self);
  if (!f) return true;
  auto& formats = charFormats(*f, vm);
  size_t begin, end;
  if (!rangeOf(vm, a, std::min<size_t>(a.size(), 2), formats.size(), begin, end)) {
    // An empty field reports the format new text takes; an empty range inside text, nothing set.
    r = newFormatObject(vm, formats.empty() && a.size() == 0 ? f->textState.newFormat : TextFormatValues{});
    return true;
  }
  TextFormatValues merged = formats[begin];
  for (size_t i = begin + 1; i < end; ++i) merged.intersect(formats[i]);
  r = newFormatObject(vm, merged);
  return true;
}

// setTextFormat([begin, [end,]] format): the format is the last argument.
bool tfSetTextFormat(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* f = fieldOf(self);
  if (!f || a.size() == 0) return true;
  Object* fo = a[a.size() - 1].asObject();
  if (!fo) return true;
  TextFormatValues fmt = readFormat(vm, fo);
  auto& formats = charFormats(*f, vm);
  size_t begin, end;
  if (!rangeOf(vm, a, std::min<size_t>(a.size() - 1, 2), formats.size(), begin, end)) return true;
  for (size_t i = begin; i < end; ++i) formats[i].apply(fmt);
  return true;
}

bool tfGetNewTextFormat(Vm& vm, Object* self, Args, Value& r) {
  MovieClip* f = fieldOf(self);
  if (!f) return true;
  ensureTextFormats(f->textState);
  r = newFormatObject(vm, f->textState.newFormat);
  return true;
}

bool tfSetNewTextFormat(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* f = fieldOf(self);
  Object* fo = a[0].asObject();
  if (!f || !fo) return true;
  TextFieldState& s = f->textState;
  ensureTextFormats(s);
  s.newFormat.apply(readFormat(vm, fo));
  s.textColor = static_cast<uint32_t>(s.newFormat.v[kFmtColor].number);
  return true;
}

}  // namespace

// A fixed metric stands in for font outlines, so layouts are the same on every machine:
// each character advances half its size plus the letter spacing, a line is 1.15 sizes
// high plus the leading of the line above it.
void measureTextField(MovieClip& f, Vm& vm, double& width, double& height) {
  width = height = 0;
  std::u16string text = textFieldText(f, vm);
  if (text.empty()) return;
  auto& formats = charFormats(f, vm);
  double line = 0, lineSize = 0, leading = 0;
  auto endLine = [&] {
    width = std::max(width, line);
    height += std::round(lineSize * 1.15);
    line = 0;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const TextFormatValues& fmt = formats[i];
    double size = fmt.v[kFmtSize].set ? std::max(0.0, fmt.v[kFmtSize].number) : 12;
    lineSize = std::max(lineSize, size);
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      endLine();
      leading = fmt.v[kFmtLeading].number;
      height += leading;
      lineSize = 0;
      continue;
    }
    line += size * 0.5 + fmt.v[kFmtLetterSpacing].number;
  }
  if (lineSize == 0) height -= leading;  // a trailing line break opens no line
  else endLine();
  width = std::round(std::max(0.0, width));
  height = std::max(0.0, height);
}

TextFormatValues defaultTextFormat(double sizePx, uint32_t color) {
  TextFormatValues f;
  f.v[kFmtFont] = textValue(u"Times New Roman");
  f.v[kFmtSize] = numberValue(sizePx);
  f.v[kFmtColor] = numberValue(color);
  for (int i : {kFmtBold, kFmtItalic, kFmtUnderline, kFmtBullet, kFmtKerning, kFmtLeftMargin, kFmtRightMargin,
                kFmtIndent, kFmtLeading, kFmtBlockIndent, kFmtLetterSpacing})
    f.v[i] = numberValue(0);
  f.v[kFmtUrl] = textValue(u"");
  f.v[kFmtTarget] = textValue(u"");
  f.v[kFmtAlign] = textValue(u"left");
  f.v[kFmtTabStops].set = true;
  f.v[kFmtDisplay] = textValue(u"block");
  return f;
}

void ensureTextFormats(TextFieldState& s) {
  if (s.formatsReady) return;
  s.formatsReady = true;
  s.newFormat = defaultTextFormat(s.fontSizePx, s.textColor);
}

void setTextFieldColor(TextFieldState& s, uint32_t color) {
  ensureTextFormats(s);
  s.textColor = color;
  s.newFormat.v[kFmtColor] = numberValue(color);
  for (auto& c : s.charFormats) c.v[kFmtColor] = numberValue(color);
}

void installTextFormat(PlayerImpl& p, Object* textFieldProto) {
  Vm& vm = *p.vm;
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(textFormatCtor, proto);
  vm.defineValue(vm.global, u"TextFormat", Value::object(ctor), avm1::kDontEnum);
  vm.defineMethod(textFieldProto, u"getTextFormat", tfGetTextFormat, avm1::kDontEnum);
  vm.defineMethod(textFieldProto, u"setTextFormat", tfSetTextFormat, avm1::kDontEnum);
  vm.defineMethod(textFieldProto, u"getNewTextFormat", tfGetNewTextFormat, avm1::kDontEnum);
  vm.defineMethod(textFieldProto, u"setNewTextFormat", tfSetNewTextFormat, avm1::kDontEnum);
}

}  // namespace nlx::movie
