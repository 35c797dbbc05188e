// The flash.filters classes that only hold settings here: blur, glow, drop shadow,
// bevel, the gradient glow and bevel, convolution and colour matrix. The headless player
// draws no filters, so each keeps its constructor arguments (or the reference player's
// defaults for those left out) as properties, converted to the kind each one holds.
#include <algorithm>

#include "avm1/builtin_types.h"
#include "avm1/vm.h"
#include "class_installers.h"
#include "geom_ops.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Str;
using avm1::Value;
using avm1::Vm;

namespace {

// How a setting converts what a script gives it.
enum class Kind {
  Number,   // any number
  Blur,     // 0 to 255; NaN stays
  Unit,     // 0 to 1; NaN stays
  Quality,  // a whole number from 0 to 15
  Matrix,   // a whole number from 0 to 15 (convolution sizes)
  Color,    // 24 bits
  Boolean,
  BevelType,  // "inner", "outer" or "full"; anything else is refused
  Array
};

struct Field {
  const char16_t* name;
  Kind kind;
  double number = 0;
  const char16_t* text = nullptr;
};

struct FilterClass {
  const char16_t* name;
  std::initializer_list<Field> fields;  // in constructor argument order
};

constexpr Kind N = Kind::Number, BL = Kind::Blur, U = Kind::Unit, Q = Kind::Quality, M = Kind::Matrix, C = Kind::Color,
               B = Kind::Boolean, T = Kind::BevelType, A = Kind::Array;

constexpr FilterClass kClasses[] = {
    {u"BlurFilter", {{u"blurX", BL, 4}, {u"blurY", BL, 4}, {u"quality", Q, 1}}},
    {u"GlowFilter",
     {{u"color", C, 0xFF0000},
      {u"alpha", U, 1},
      {u"blurX", BL, 6},
      {u"blurY", BL, 6},
      {u"strength", BL, 2},
      {u"quality", Q, 1},
      {u"inner", B},
      {u"knockout", B}}},
    {u"DropShadowFilter",
     {{u"distance", N, 4},
      {u"angle", N, 45},
      {u"color", C, 0},
      {u"alpha", U, 1},
      {u"blurX", BL, 4},
      {u"blurY", BL, 4},
      {u"strength", BL, 1},
      {u"quality", Q, 1},
      {u"inner", B},
      {u"knockout", B},
      {u"hideObject", B}}},
    {u"BevelFilter",
     {{u"distance", N, 4},
      {u"angle", N, 45},
      {u"highlightColor", C, 0xFFFFFF},
      {u"highlightAlpha", U, 1},
      {u"shadowColor", C, 0},
      {u"shadowAlpha", U, 1},
      {u"blurX", BL, 4},
      {u"blurY", BL, 4},
      {u"strength", BL, 1},
      {u"quality", Q, 1},
      {u"type", T, 0, u"inner"},
      {u"knockout", B}}},
    {u"GradientGlowFilter",
     {{u"distance", N, 4},
      {u"angle", N, 45},
      {u"colors", A},
      {u"alphas", A},
      {u"ratios", A},
      {u"blurX", BL, 4},
      {u"blurY", BL, 4},
      {u"strength", BL, 1},
      {u"quality", Q, 1},
      {u"type", T, 0, u"inner"},
      {u"knockout", B}}},
    {u"GradientBevelFilter",
     {{u"distance", N, 4},
      {u"angle", N, 45},
      {u"colors", A},
      {u"alphas", A},
      {u"ratios", A},
      {u"blurX", BL, 4},
      {u"blurY", BL, 4},
      {u"strength", BL, 1},
      {u"quality", Q, 1},
      {u"type", T, 0, u"inner"},
      {u"knockout", B}}},
    {u"ConvolutionFilter",
     {{u"matrixX", M, 0},
      {u"matrixY", M, 0},
      {u"matrix", A},
      {u"divisor", N, 1},
      {u"bias", N, 0},
      {u"preserveAlpha", B, 1},
      {u"clamp", B, 1},
      {u"color", C, 0},
      {u"alpha", U, 0}}},
    {u"ColorMatrixFilter", {{u"matrix", A}}},
};
constexpr int kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

// A filter's settings live natively, one value per field of its class, and are shown
// through accessors on the class's prototype.
class FilterObject : public Object {
 public:
  FilterObject(Object* proto, int cls) : Object(proto), filterClass(cls) { kind = avm1::ObjKind::Other; }
  int filterClass;
  std::vector<Value> values;
  void trace(avm1::Tracer& t) override {
    Object::trace(t);
    for (const Value& v : values) t.mark(v);
  }
};

FilterObject* asFilter(Object* o, int cls) {
  auto* f = dynamic_cast<FilterObject*>(o);
  if (!f && o) f = dynamic_cast<FilterObject*>(o->nativeData);
  return f && f->filterClass == cls ? f : nullptr;
}

const Field& fieldOf(int c, int i) { return *(kClasses[c].fields.begin() + i); }

Value arrayCopy(Vm& vm, const Value& v) {
  Object* o = v.asObject();
  if (o && o->kind == avm1::ObjKind::Array)
    return Value::object(vm.newArray(static_cast<avm1::ArrayObject*>(o)->items));
  return Value::object(vm.newArray());
}

Value defaultOf(Vm& vm, const FilterClass& c, const Field& f) {
  switch (f.kind) {
    case Kind::Boolean: return Value::boolean(f.number != 0);
    case Kind::BevelType: return vm.atomValue(f.text);
    case Kind::Array: break;
    default: return Value::number(f.number);
  }
  // The colour matrix starts as the identity: it leaves every colour as it is.
  std::vector<Value> items;
  if (c.fields.size() == 1)
    for (int i = 0; i < 20; ++i) items.push_back(Value::number(i % 6 == 0 ? 1 : 0));
  return Value::object(vm.newArray(items));
}

double clampKeepingNaN(double d, double lo, double hi) { return d < lo ? lo : d > hi ? hi : d; }

// The value a setting takes; false when the setting refuses it and keeps what it had.
bool convert(Vm& vm, const Field& f, const Value& v, Value& out) {
  switch (f.kind) {
    case Kind::Number: out = Value::number(vm.toNumber(v)); return true;
    case Kind::Blur: out = Value::number(clampKeepingNaN(vm.toNumber(v), 0, 255)); return true;
    case Kind::Unit: out = Value::number(clampKeepingNaN(vm.toNumber(v), 0, 1)); return true;
    case Kind::Quality:
    case Kind::Matrix: out = Value::number(std::clamp(vm.toInt(v), 0, 15)); return true;
    case Kind::Color: out = Value::number(static_cast<uint32_t>(vm.toInt(v)) & 0xFFFFFF); return true;
    case Kind::Boolean: out = Value::boolean(vm.toBoolean(v)); return true;
    case Kind::BevelType: {
      std::u16string t = vm.toText(v);
      if (t != u"inner" && t != u"outer" && t != u"full") return false;
      out = vm.strValue(t);
      return true;
    }
    case Kind::Array: out = arrayCopy(vm, v); return true;
  }
  return false;
}

template <int C, int I>
Completion getSetting(NativeCall& nc, Args, Value& r) {
  if (auto* f = asFilter(nc.self, C)) {
    const Value& v = f->values[I];
    r = fieldOf(C, I).kind == Kind::Array ? arrayCopy(nc.vm, v) : v;  // scripts get a copy
  }
  return Completion::Normal;
}

template <int C, int I>
Completion setSetting(NativeCall& nc, Args a, Value&) {
  auto* f = asFilter(nc.self, C);
  if (!f || a.size() == 0) return Completion::Normal;
  Value v;
  bool ok = convert(nc.vm, fieldOf(C, I), a[0], v);
  NLX_TRY(nc.vm.pending());
  if (ok) f->values[I] = v;
  return Completion::Normal;
}

// Called without `new` a filter class makes nothing.
Completion callWithoutNew(NativeCall&, Args, Value&) { return Completion::Normal; }

// Under `new`: every argument given, undefined too, is converted; the others keep the
// class's defaults.
template <int C>
Completion construct(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* f = vm.heap.make<FilterObject>(self ? self->proto : nullptr, C);
  // The player's filter constructors name themselves again in a plain __constructor__.
  Str* ck = vm.key(vm.s___constructor__);
  if (self)
    for (auto& p : self->props.entries())
      if (p.alive) f->setOwn(p.name, p.key, p.value, p.key == ck ? 0 : p.flags);
  size_t i = 0;
  for (const Field& field : kClasses[C].fields) {
    Value v = defaultOf(vm, kClasses[C], field), given;
    if (i < a.size() && convert(vm, field, a[i], given)) v = given;
    NLX_TRY(vm.pending());
    f->values.push_back(v);
    ++i;
  }
  r = Value::object(f);
  return Completion::Normal;
}

// clone(), on BitmapFilter.prototype: a filter of the same class and prototype with the
// same settings, its arrays copied so the two stay apart.
Completion cloneFilter(NativeCall& nc, Args, Value& r) {
  auto* f = dynamic_cast<FilterObject*>(nc.self);
  if (!f) return Completion::Normal;
  auto* c = nc.vm.heap.make<FilterObject>(f->proto, f->filterClass);
  for (size_t i = 0; i < f->values.size(); ++i)
    c->values.push_back(fieldOf(f->filterClass, static_cast<int>(i)).kind == Kind::Array
                            ? arrayCopy(nc.vm, f->values[i])
                            : f->values[i]);
  r = Value::object(c);
  return Completion::Normal;
}

template <int C, int... I>
void defineSettings(Vm& vm, Object* proto, std::integer_sequence<int, I...>) {
  (vm.defineAccessor(proto, fieldOf(C, I).name, getSetting<C, I>, setSetting<C, I>, 0), ...);
}

// Each prototype is made as an instance of BitmapFilter would be: it names BitmapFilter
// in a hidden __constructor__ and has no constructor of its own.
template <int C>
void installOne(Vm& vm, Object* package, Object* baseProto, const Value& baseCtor) {
  Object* proto = vm.newObject(baseProto);
  auto* ctor = vm.newNative(callWithoutNew, proto);
  ctor->nativeConstruct = construct<C>;
  proto->props.erase(vm.key(vm.s_constructor));
  proto->setOwn(vm.s___constructor__, vm.key(vm.s___constructor__), baseCtor, avm1::kDontEnum);
  defineSettings<C>(vm, proto, std::make_integer_sequence<int, static_cast<int>(kClasses[C].fields.size())>{});
  vm.defineValue(package, kClasses[C].name, Value::object(ctor), 0);
}

template <int... C>
void installAll(Vm& vm, Object* package, Object* baseProto, const Value& baseCtor, std::integer_sequence<int, C...>) {
  (installOne<C>(vm, package, baseProto, baseCtor), ...);
}

}  // namespace

void installSettingsFilterClasses(Vm& vm, Object* package, Object* baseProto) {
  vm.defineMethod(baseProto, u"clone", cloneFilter, 0);
  Value baseCtor = vm.getOwnValue(package, u"BitmapFilter");
  installAll(vm, package, baseProto, baseCtor, std::make_integer_sequence<int, kClassCount>{});
}

}  // namespace nlx::movie
