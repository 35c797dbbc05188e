// The Color class: setRGB/getRGB and setTransform/getTransform over a clip's colour
// transform. The target (a clip or a target path) is looked up on every call, so a
// Color made before its clip exists works once the clip does.
#include <cmath>

#include "class_installers.h"
#include "geom_transform.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

MovieClip* clipOf(Object* o) { return o && o->isDisplayObject() ? static_cast<MovieClip*>(o) : nullptr; }

MovieClip* targetOf(Vm& vm, Object* self) {
  if (!self) return nullptr;
  Value t;
  if (!vm.getMember(self, vm.atom(u"target"), t)) return nullptr;
  if (MovieClip* c = clipOf(t.asObject())) return c->removed ? nullptr : c;
  if (t.isNullish()) return nullptr;
  std::u16string path = vm.toText(t);
  MovieClip* c = clipOf(vm.resolveTargetPath(vm.currentTarget(), path));
  return c && !c->removed ? c : nullptr;
}

Completion colorCtor(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (self) vm.defineValue(self, u"target", a[0], avm1::kDontEnum | avm1::kDontDelete | avm1::kReadOnly);
  return Completion::Normal;
}

Completion colorGetRGB(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = targetOf(vm, self);
  if (!c) return vm.throwing ? Completion::Throw : Completion::Normal;
  auto byte = [](double v) { return uint32_t(Vm::toInt32(v)) & 0xFF; };
  const ColorTransform& t = c->colorTransform;
  r = Value::number((byte(t.redOffset) << 16) | (byte(t.greenOffset) << 8) | byte(t.blueOffset));
  return Completion::Normal;
}

Completion colorSetRGB(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = targetOf(vm, self);
  if (!c || a.size() == 0) return vm.throwing ? Completion::Throw : Completion::Normal;
  uint32_t rgb = Vm::toUint32(vm.toNumber(a[0]));
  NLX_TRY(vm.pending());
  ColorTransform t = c->colorTransform;
  t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 0;
  t.redOffset = (rgb >> 16) & 0xFF;
  t.greenOffset = (rgb >> 8) & 0xFF;
  t.blueOffset = rgb & 0xFF;
  t.alphaMultiplier = c->alpha / 100;
  setClipColorTransform(*c, t);
  return Completion::Normal;
}

struct Key {
  const char16_t* name;
  double ColorTransform::*field;
  bool percent;
};
const Key kKeys[] = {
    {u"ra", &ColorTransform::redMultiplier, true},   {u"rb", &ColorTransform::redOffset, false},
    {u"ga", &ColorTransform::greenMultiplier, true}, {u"gb", &ColorTransform::greenOffset, false},
    {u"ba", &ColorTransform::blueMultiplier, true},  {u"bb", &ColorTransform::blueOffset, false},
    {u"aa", &ColorTransform::alphaMultiplier, true}, {u"ab", &ColorTransform::alphaOffset, false},
};

Completion colorGetTransform(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = targetOf(vm, self);
  if (!c) return vm.throwing ? Completion::Throw : Completion::Normal;
  ColorTransform t = c->colorTransform;
  t.alphaMultiplier = c->alpha / 100;
  Object* o = vm.newObject();
  for (const Key& k : kKeys) vm.setMember(o, vm.atom(k.name), Value::number(t.*k.field * (k.percent ? 100 : 1)));
  r = Value::object(o);
  return Completion::Normal;
}

// Only the keys the object has change; the others keep the clip's values.
Completion colorSetTransform(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = targetOf(vm, self);
  Object* o = a[0].asObject();
  if (!c || !o) return vm.throwing ? Completion::Throw : Completion::Normal;
  ColorTransform t = c->colorTransform;
  t.alphaMultiplier = c->alpha / 100;
  for (const Key& k : kKeys) {
    avm1::Str* name = vm.atom(k.name);
    if (!vm.hasProperty(o, name)) continue;
    Value v;
    NLX_TRY(vm.getMember(o, name, v));
    double d = vm.toNumber(v);
    NLX_TRY(vm.pending());
    t.*k.field = k.percent ? d / 100 : d;
  }
  setClipColorTransform(*c, t);
  return Completion::Normal;
}

}  // namespace

void installColorClass(Vm& vm) {
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(colorCtor, proto);
  vm.defineMethod(proto, u"getRGB", colorGetRGB);
  vm.defineMethod(proto, u"setRGB", colorSetRGB);
  vm.defineMethod(proto, u"getTransform", colorGetTransform);
  vm.defineMethod(proto, u"setTransform", colorSetTransform);
  vm.defineValue(vm.global, u"Color", Value::object(ctor), avm1::kDontEnum);
}

}  // namespace nlx::movie
