// flash.geom.Transform: a live view of one clip's placement and colour. Every read builds
// a fresh Matrix, ColorTransform or Rectangle from the clip; writes go straight to the
// clip. MovieClip.transform hands out a new Transform each time it is read.
#include <cmath>

#include "class_installers.h"
#include "display/drawing.h"
#include "display/player_impl.h"
#include "geom_color_transform.h"
#include "geom_ops.h"
#include "geom_transform.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

class TransformObject : public Object {
 public:
  explicit TransformObject(Object* proto) : Object(proto) { kind = avm1::ObjKind::Other; }
  MovieClip* clip = nullptr;
  void trace(avm1::Tracer& t) override {
    Object::trace(t);
    t.mark(clip);
  }
};

MovieClip* clipOf(Object* o) { return o && o->isDisplayObject() ? static_cast<MovieClip*>(o) : nullptr; }
MovieClip* transformClip(Object* self) {
  auto* t = dynamic_cast<TransformObject*>(self);
  if (!t && self) t = dynamic_cast<TransformObject*>(self->nativeData);
  return t && t->clip && !t->clip->removed ? t->clip : nullptr;
}

Object* ownProto(Vm& vm) { return vm.getOwnValue(vm.extraRoots, u"Transform.prototype").asObject(); }

TransformObject* newTransform(Vm& vm, Object* proto, MovieClip* clip) {
  auto* t = vm.heap.make<TransformObject>(proto ? proto : ownProto(vm));
  t->clip = clip;
  return t;
}

Completion transformConstruct(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  r = Value();
  MovieClip* clip = clipOf(a[0].asObject());
  if (!clip) return Completion::Normal;
  TransformObject* t = newTransform(vm, self ? self->proto : nullptr, clip);
  if (self) {
    for (auto& p : self->props.entries())
      if (p.alive) t->setOwn(p.name, p.key, p.value, p.flags);
    self->nativeData = t;  // a subclass instance reaches the clip through it
  }
  r = Value::object(t);
  return Completion::Normal;
}

Value matrixValue(Vm& vm, const double m[6], bool& ok) {
  ScriptOps s(vm);
  Value out = s.construct(u"Matrix", {Value::number(m[0]), Value::number(m[1]), Value::number(m[2]),
                                      Value::number(m[3]), Value::number(m[4]), Value::number(m[5])});
  ok = s.ok();
  return out;
}

Completion getMatrix(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = transformClip(self);
  if (!c) return Completion::Normal;
  double m[6];
  placementMatrix(*c, false, m);
  bool ok;
  r = matrixValue(vm, m, ok);
  return ok ? Completion::Normal : vm.failure();
}

Completion getConcatenatedMatrix(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = transformClip(self);
  if (!c) return Completion::Normal;
  double m[6];
  placementMatrix(*c, true, m);
  bool ok;
  r = matrixValue(vm, m, ok);
  return ok ? Completion::Normal : vm.failure();
}

// A Matrix written to a clip: translation, scale, rotation (the clip keeps no skew).
Completion setMatrix(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = transformClip(self);
  ScriptOps s(vm);
  if (!c || !s.instanceOf(a[0], u"Matrix")) return s.result();
  double v[6];
  const char16_t* names[] = {u"a", u"b", u"c", u"d", u"tx", u"ty"};
  for (int i = 0; i < 6; ++i) v[i] = s.num(s.get(a[0], names[i]));
  NLX_TRY(s.result());
  setClipMatrix(*c, v);
  return Completion::Normal;
}

// Colour transforms as the clip renders them: 8.8 fixed-point multipliers and 16-bit
// offsets, wrapping when combined.
struct FixedColor {
  int16_t mul[4], add[4];  // r g b a
};
int16_t wrap16(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(static_cast<int64_t>(std::trunc(std::fmod(v, 65536.0))));
}
FixedColor toFixed(const ColorTransform& t, double alphaPercent) {
  FixedColor f;
  double mul[4] = {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, alphaPercent / 100};
  double add[4] = {t.redOffset, t.greenOffset, t.blueOffset, t.alphaOffset};
  for (int i = 0; i < 4; ++i) {
    f.mul[i] = wrap16(mul[i] * 256);
    f.add[i] = wrap16(add[i]);
  }
  return f;
}
// `inner` first, then `outer`.
FixedColor combine(const FixedColor& inner, const FixedColor& outer) {
  FixedColor r;
  for (int i = 0; i < 4; ++i) {
    r.mul[i] = static_cast<int16_t>((int32_t{inner.mul[i]} * outer.mul[i]) >> 8);
    r.add[i] = static_cast<int16_t>(outer.add[i] + ((int32_t{inner.add[i]} * outer.mul[i]) >> 8));
  }
  return r;
}
void fromFixed(const FixedColor& f, ColorTransformObject& ct) {
  ct.value = ColorTransform{f.mul[0] / 256.0, f.mul[1] / 256.0, f.mul[2] / 256.0, f.mul[3] / 256.0,
                            double(f.add[0]), double(f.add[1]), double(f.add[2]), double(f.add[3])};
}

Completion getColorTransform(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = transformClip(self);
  if (!c) return Completion::Normal;
  ColorTransformObject* ct = newColorTransform(vm);
  ct->value = c->colorTransform;
  ct->value.alphaMultiplier = c->alpha / 100;
  r = Value::object(ct);
  return Completion::Normal;
}

Completion getConcatenatedColorTransform(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = transformClip(self);
  if (!c) return Completion::Normal;
  FixedColor f = toFixed(c->colorTransform, c->alpha);
  for (MovieClip* p = c->parent; p; p = p->parent) f = combine(f, toFixed(p->colorTransform, p->alpha));
  ColorTransformObject* ct = newColorTransform(vm);
  fromFixed(f, *ct);
  r = Value::object(ct);
  return Completion::Normal;
}

Completion setColorTransform(NativeCall& nc, Args a, Value&) {
  Object* self = nc.self;
  MovieClip* c = transformClip(self);
  auto* ct = asColorTransform(a[0].asObject());
  if (c && ct) setClipColorTransform(*c, ct->value);
  return Completion::Normal;
}

Completion getPixelBounds(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = transformClip(self);
  if (!c) return Completion::Normal;
  double x, y, w, h;
  stagePixelBounds(*c, x, y, w, h);
  ScriptOps s(vm);
  r = s.construct(u"Rectangle", {Value::number(x), Value::number(y), Value::number(w), Value::number(h)});
  return s.result();
}

Completion ignoreSet(NativeCall& nc, Args, Value&) { return Completion::Normal; }

// MovieClip.transform
Completion clipGetTransform(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (MovieClip* c = clipOf(self)) r = Value::object(newTransform(vm, nullptr, c));
  return Completion::Normal;
}
Completion clipSetTransform(NativeCall& nc, Args a, Value&) {
  Object* self = nc.self;
  MovieClip* c = clipOf(self);
  MovieClip* from = transformClip(a[0].asObject());
  if (!c || !from) return Completion::Normal;
  double m[6];
  placementMatrix(*from, false, m);
  setClipMatrix(*c, m);
  ColorTransform t = from->colorTransform;
  t.alphaMultiplier = from->alpha / 100;
  setClipColorTransform(*c, t);
  return Completion::Normal;
}

}  // namespace

void setClipMatrix(MovieClip& c, const double m[6]) {
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(m[i])) return;
  c.transformedByScript = true;
  c.xTwips = std::trunc(m[4] * 20);
  c.yTwips = std::trunc(m[5] * 20);
  double sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
  if (m[0] * m[3] - m[1] * m[2] < 0) sy = -sy;
  c.xscale = sx * 100;
  c.yscale = sy * 100;
  c.rotation = sx != 0 ? std::atan2(m[1], m[0]) * 180 / M_PI : 0;
  // A mirror is in the negative y scale already: the skew is that of the y axis it scales.
  double yAxis = sy < 0 ? std::atan2(m[2], -m[3]) : std::atan2(-m[2], m[3]);
  double skew = (yAxis - std::atan2(m[1], m[0])) * 180 / M_PI;
  while (skew <= -180) skew += 360;
  while (skew > 180) skew -= 360;
  c.skew = std::fabs(skew) < 1e-9 ? 0 : skew;
}

void setClipColorTransform(MovieClip& c, const ColorTransform& t) {
  // The clip keeps what its renderer can show: 8.8 multipliers, 16-bit offsets.
  FixedColor f = toFixed(t, t.alphaMultiplier * 100);
  c.transformedByScript = true;
  c.colorTransform = ColorTransform{f.mul[0] / 256.0, f.mul[1] / 256.0, f.mul[2] / 256.0, 1,
                                    double(f.add[0]), double(f.add[1]), double(f.add[2]), double(f.add[3])};
  c.alpha = f.mul[3] / 256.0 * 100;
}

void installTransformClass(Vm& vm, Object* movieClipProto) {
  Object* proto = vm.newObject();
  vm.defineValue(vm.extraRoots, u"Transform.prototype", Value::object(proto));
  auto* ctor = vm.newNative(transformConstruct, proto);
  ctor->nativeConstruct = transformConstruct;
  ctor->constructGivesResult = true;
  vm.defineAccessor(proto, u"matrix", getMatrix, setMatrix, 0);
  vm.defineAccessor(proto, u"concatenatedMatrix", getConcatenatedMatrix, ignoreSet, 0);
  vm.defineAccessor(proto, u"colorTransform", getColorTransform, setColorTransform, 0);
  vm.defineAccessor(proto, u"concatenatedColorTransform", getConcatenatedColorTransform, ignoreSet, 0);
  vm.defineAccessor(proto, u"pixelBounds", getPixelBounds, ignoreSet, 0);
  vm.defineValue(flashPackage(vm, u"geom"), u"Transform", Value::object(ctor), 0);
  if (movieClipProto)
    vm.defineAccessor(movieClipProto, u"transform", clipGetTransform, clipSetTransform,
                      avm1::kDontEnum | avm1::kDontDelete | avm1::kVersion8);
}

}  // namespace nlx::movie
