// flash.filters.DisplacementMapFilter, whose settings live natively and are shown through
// accessors. The headless player applies no filters; it keeps and converts its settings
// as the reference player does.
#include <climits>
#include <cmath>

#include "class_installers.h"
#include "display/bitmap_data.h"
#include "geom_ops.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

class DisplacementMapFilterObject : public Object {
 public:
  explicit DisplacementMapFilterObject(Object* proto) : Object(proto) { kind = avm1::ObjKind::Other; }
  Object* mapBitmap = nullptr;
  int32_t mapX = 0, mapY = 0;
  int32_t componentX = 0, componentY = 0;
  double scaleX = 0, scaleY = 0;
  const char16_t* mode = u"wrap";
  uint32_t color = 0;
  double alpha = 0;
  void trace(avm1::Tracer& t) override {
    Object::trace(t);
    t.mark(mapBitmap);
  }
};

DisplacementMapFilterObject* asDisplacement(Object* o) {
  if (auto* f = dynamic_cast<DisplacementMapFilterObject*>(o)) return f;
  return o ? dynamic_cast<DisplacementMapFilterObject*>(o->nativeData) : nullptr;
}

// A number as the filter keeps an integer: NaN is the lowest int, others saturate.
int32_t saturatedInt(double d) {
  if (std::isnan(d)) return INT32_MIN;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(d));
}

double clampAlsoNaN(double d, double lo, double hi) { return std::isnan(d) ? lo : std::min(std::max(d, lo), hi); }

// mapPoint = p: both coordinates are read and converted even when one is missing or
// fails; a point without own x and y becomes (0, 0). A conversion that throws leaves
// its coordinate at the lowest int, and the first error is thrown once the point is set.
Completion setMapPoint(Vm& vm, DisplacementMapFilterObject& f, const Value& v) {
  Object* o = v.asObject();
  if (!o) {
    f.mapX = f.mapY = 0;
    return Completion::Normal;
  }
  bool failed = false;
  Value firstError;
  auto coordinate = [&](const char16_t* name, bool& present) -> int32_t {
    avm1::Str* key = vm.atom(name);
    present = vm.hasOwnProperty(o, key);
    Value raw;
    double d = NAN;
    if (vm.getMember(o, key, raw)) d = vm.toNumber(raw);
    if (vm.throwing && !vm.aborted) {
      if (!failed) {
        failed = true;
        firstError = vm.thrown;
      }
      vm.throwing = false;
      d = NAN;
    }
    return saturatedInt(d);
  };
  bool hasX, hasY;
  int32_t x = coordinate(u"x", hasX);
  if (vm.aborted) return Completion::Abort;
  int32_t y = coordinate(u"y", hasY);
  if (vm.aborted) return Completion::Abort;
  if (hasX && hasY) {
    f.mapX = x;
    f.mapY = y;
  } else {
    f.mapX = f.mapY = 0;
  }
  return failed ? vm.throwValue(firstError) : Completion::Normal;
}

Completion setMode(Vm& vm, DisplacementMapFilterObject& f, const Value& v) {
  std::u16string m = vm.toText(v);
  NLX_TRY(vm.pending());
  f.mode = m == u"clamp" ? u"clamp" : m == u"ignore" ? u"ignore" : m == u"color" ? u"color" : u"wrap";
  return Completion::Normal;
}

// Setting i of the constructor's argument order, from a script value.
Completion setField(Vm& vm, DisplacementMapFilterObject& f, int i, const Value& v) {
  switch (i) {
    case 0:
      if (BitmapDataObject* b = asBitmapData(v.asObject())) f.mapBitmap = b;
      return Completion::Normal;
    case 1: return setMapPoint(vm, f, v);
    case 2: f.componentX = vm.toInt(v); break;
    case 3: f.componentY = vm.toInt(v); break;
    case 4: f.scaleX = float(clampAlsoNaN(vm.toNumber(v), -65535, 65535)); break;
    case 5: f.scaleY = float(clampAlsoNaN(vm.toNumber(v), -65535, 65535)); break;
    case 6: return setMode(vm, f, v);
    case 7: f.color = Vm::toUint32(vm.toNumber(v)) & 0xFFFFFF; break;
    case 8: f.alpha = std::floor(clampAlsoNaN(vm.toNumber(v), 0, 1) * 255) / 255; break;
  }
  return vm.pending();
}

Value getField(Vm& vm, DisplacementMapFilterObject& f, int i, bool& ok) {
  ok = true;
  switch (i) {
    case 0: return f.mapBitmap ? Value::object(f.mapBitmap) : Value();
    case 1: {
      ScriptOps s(vm);
      Value p = s.construct(u"Point", {Value::number(f.mapX), Value::number(f.mapY)});
      ok = s.ok();
      return p;
    }
    case 2: return Value::number(f.componentX);
    case 3: return Value::number(f.componentY);
    case 4: return Value::number(f.scaleX);
    case 5: return Value::number(f.scaleY);
    case 6: return vm.atomValue(f.mode);
    case 7: return Value::number(f.color);
    case 8: return Value::number(f.alpha);
  }
  return Value();
}

const char16_t* const kNames[] = {u"mapBitmap", u"mapPoint", u"componentX", u"componentY", u"scaleX",
                                  u"scaleY",    u"mode",     u"color",      u"alpha"};

template <int I>
Completion getter(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* f = asDisplacement(self);
  if (!f) return Completion::Normal;
  bool ok;
  r = getField(vm, *f, I, ok);
  return ok ? Completion::Normal : vm.failure();
}
template <int I>
Completion setter(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* f = asDisplacement(self);
  if (!f || a.size() == 0) return Completion::Normal;
  return setField(vm, *f, I, a[0]);
}

Object* ownProto(Vm& vm) { return vm.getOwnValue(vm.extraRoots, u"DisplacementMapFilter.prototype").asObject(); }

Completion displacementConstruct(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* f = vm.heap.make<DisplacementMapFilterObject>(self && self->proto ? self->proto : ownProto(vm));
  if (self)
    for (auto& p : self->props.entries())
      if (p.alive) f->setOwn(p.name, p.key, p.value, p.flags);
  if (self) self->nativeData = f;  // a subclass instance keeps the settings
  r = Value::object(f);
  for (int i = 0; i < 9 && size_t(i) < a.size(); ++i) NLX_TRY(setField(vm, *f, i, a[i]));
  return Completion::Normal;
}

Completion displacementClone(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* f = asDisplacement(self);
  if (!f) return Completion::Normal;
  auto* c = vm.heap.make<DisplacementMapFilterObject>(f->proto);
  c->mapBitmap = f->mapBitmap;
  c->mapX = f->mapX;
  c->mapY = f->mapY;
  c->componentX = f->componentX;
  c->componentY = f->componentY;
  c->scaleX = f->scaleX;
  c->scaleY = f->scaleY;
  c->mode = f->mode;
  c->color = f->color;
  c->alpha = f->alpha;
  r = Value::object(c);
  return Completion::Normal;
}

template <int... I>
void defineAccessors(Vm& vm, Object* proto, std::integer_sequence<int, I...>) {
  (vm.defineAccessor(proto, kNames[I], getter<I>, setter<I>, 0), ...);
}

}  // namespace

void installDisplacementMapFilter(Vm& vm, Object* filters, Object* baseProto) {
  Object* proto = vm.newObject(baseProto);
  vm.defineValue(vm.extraRoots, u"DisplacementMapFilter.prototype", Value::object(proto));
  auto* ctor = vm.newNative(displacementConstruct, proto);
  ctor->nativeConstruct = displacementConstruct;
  defineAccessors(vm, proto, std::make_integer_sequence<int, 9>{});
  vm.defineMethod(proto, u"clone", displacementClone, 0);
  vm.defineValue(filters, u"DisplacementMapFilter", Value::object(ctor), 0);
}

}  // namespace nlx::movie
