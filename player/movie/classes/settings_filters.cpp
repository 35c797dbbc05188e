// The flash.filters classes that only hold settings here: blur, glow, drop shadow,
// bevel, the gradient glow and bevel, convolution and colour matrix. The headless player
// draws no filters, so each keeps its constructor arguments (or the reference player's
// defaults for those left out) as properties, converted to the kind each one holds.
#include "avm1/builtin_types.h"
#include "avm1/vm.h"
#include "class_installers.h"
#include "geom_ops.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

enum class Kind { Number, Boolean, String, Array };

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

constexpr Kind N = Kind::Number, B = Kind::Boolean, S = Kind::String, A = Kind::Array;

const FilterClass kClasses[] = {
    {u"BlurFilter", {{u"blurX", N, 4}, {u"blurY", N, 4}, {u"quality", N, 1}}},
    {u"GlowFilter",
     {{u"color", N, 0xFF0000},
      {u"alpha", N, 1},
      {u"blurX", N, 6},
      {u"blurY", N, 6},
      {u"strength", N, 2},
      {u"quality", N, 1},
      {u"inner", B},
      {u"knockout", B}}},
    {u"DropShadowFilter",
     {{u"distance", N, 4},
      {u"angle", N, 45},
      {u"color", N, 0},
      {u"alpha", N, 1},
      {u"blurX", N, 4},
      {u"blurY", N, 4},
      {u"strength", N, 1},
      {u"quality", N, 1},
      {u"inner", B},
      {u"knockout", B},
      {u"hideObject", B}}},
    {u"BevelFilter",
     {{u"distance", N, 4},
      {u"angle", N, 45},
      {u"highlightColor", N, 0xFFFFFF},
      {u"highlightAlpha", N, 1},
      {u"shadowColor", N, 0},
      {u"shadowAlpha", N, 1},
      {u"blurX", N, 4},
      {u"blurY", N, 4},
      {u"strength", N, 1},
      {u"quality", N, 1},
      {u"type", S, 0, u"inner"},
      {u"knockout", B}}},
    {u"GradientGlowFilter",
     {{u"distance", N, 4},
      {u"angle", N, 45},
      {u"colors", A},
      {u"alphas", A},
      {u"ratios", A},
      {u"blurX", N, 4},
      {u"blurY", N, 4},
      {u"strength", N, 1},
      {u"quality", N, 1},
      {u"type", S, 0, u"inner"},
      {u"knockout", B}}},
    {u"GradientBevelFilter",
     {{u"distance", N, 4},
      {u"angle", N, 45},
      {u"colors", A},
      {u"alphas", A},
      {u"ratios", A},
      {u"blurX", N, 4},
      {u"blurY", N, 4},
      {u"strength", N, 1},
      {u"quality", N, 1},
      {u"type", S, 0, u"inner"},
      {u"knockout", B}}},
    {u"ConvolutionFilter",
     {{u"matrixX", N, 0},
      {u"matrixY", N, 0},
      {u"matrix", A},
      {u"divisor", N, 1},
      {u"bias", N, 0},
      {u"preserveAlpha", B, 1},
      {u"clamp", B, 1},
      {u"color", N, 0},
      {u"alpha", N, 0}}},
    {u"ColorMatrixFilter", {{u"matrix", A}}},
};
constexpr int kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

Value arrayCopy(Vm& vm, const Value& v) {
  Object* o = v.asObject();
  if (o && o->kind == avm1::ObjKind::Array)
    return Value::object(vm.newArray(static_cast<avm1::ArrayObject*>(o)->items));
  return Value::object(vm.newArray());
}

Value defaultOf(Vm& vm, const FilterClass& c, const Field& f) {
  switch (f.kind) {
    case Kind::Number: return Value::number(f.number);
    case Kind::Boolean: return Value::boolean(f.number != 0);
    case Kind::String: return vm.atomValue(f.text);
    case Kind::Array: break;
  }
  // The colour matrix starts as the identity: it leaves every colour as it is.
  std::vector<Value> items;
  if (c.fields.size() == 1)
    for (int i = 0; i < 20; ++i) items.push_back(Value::number(i % 6 == 0 ? 1 : 0));
  return Value::object(vm.newArray(items));
}

Value convert(Vm& vm, const Field& f, const Value& v) {
  switch (f.kind) {
    case Kind::Number: return Value::number(vm.toNumber(v));
    case Kind::Boolean: return Value::boolean(vm.toBoolean(v));
    case Kind::String: return Value::string(vm.toStr(v));
    case Kind::Array: return arrayCopy(vm, v);
  }
  return Value();
}

template <int C>
Completion construct(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!self) return Completion::Normal;
  size_t i = 0;
  for (const Field& f : kClasses[C].fields) {
    Value v = i < a.size() && !a[i].isUndefined() ? convert(vm, f, a[i]) : defaultOf(vm, kClasses[C], f);
    NLX_TRY(vm.pending());
    vm.defineValue(self, f.name, v, 0);
    ++i;
  }
  return Completion::Normal;
}

// A copy with the same prototype and settings; arrays are copied so the two stay apart.
template <int C>
Completion clone(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!self) return Completion::Normal;
  Object* c = vm.newObject(self->proto);
  for (const Field& f : kClasses[C].fields) {
    Value v = vm.getOwnValue(self, f.name);
    vm.defineValue(c, f.name, f.kind == Kind::Array ? arrayCopy(vm, v) : v, 0);
  }
  r = Value::object(c);
  return Completion::Normal;
}

template <int... I>
void installAll(Vm& vm, Object* package, Object* baseProto, std::integer_sequence<int, I...>) {
  auto one = [&](int c, avm1::NativeFn make, avm1::NativeFn copy) {
    Object* proto = vm.newObject(baseProto);
    auto* ctor = vm.newNative(make, proto);
    vm.defineMethod(proto, u"clone", copy, 0);
    vm.defineValue(package, kClasses[c].name, Value::object(ctor), 0);
  };
  (one(I, construct<I>, clone<I>), ...);
}

}  // namespace

void installSettingsFilterClasses(Vm& vm, Object* package, Object* baseProto) {
  installAll(vm, package, baseProto, std::make_integer_sequence<int, kClassCount>{});
}

}  // namespace nlx::movie
