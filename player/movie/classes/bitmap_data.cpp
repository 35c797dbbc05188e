// flash.display.BitmapData: construction, size, single pixels, fills, clone and dispose.
// The methods answer bad calls the way the reference player does: too few arguments or
// a disposed bitmap give -1, other refusals small negative codes, and `new` with a size
// the movie's version does not allow gives undefined.
#include "display/bitmap_data.h"

#include <cmath>

#include "avm1/builtin_types.h"
#include "class_installers.h"
#include "geom_ops.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

bool readPixelRect(Vm& vm, const Value& v, PixelRect& out) {
  Object* o = vm.toObject(v);
  if (!o) return false;
  const char16_t* names[] = {u"x", u"y", u"width", u"height"};
  for (auto* n : names)
    if (!vm.hasProperty(o, vm.atom(n))) return false;
  int* fields[] = {&out.x, &out.y, &out.w, &out.h};
  for (int i = 0; i < 4; ++i) {
    Value f;
    if (!vm.getMember(o, vm.atom(names[i]), f)) return false;
    *fields[i] = vm.toInt(f);
  }
  return true;
}

namespace {

Object* ownProto(Vm& vm) { return vm.getOwnValue(vm.extraRoots, u"BitmapData.prototype").asObject(); }

Completion bmdConstruct(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  r = Value();
  if (a.size() < 2) return Completion::Normal;
  uint32_t w = Vm::toUint32(vm.toNumber(a[0]));
  uint32_t h = Vm::toUint32(vm.toNumber(a[1]));
  bool transparent = a.size() > 2 ? vm.toBoolean(a[2]) : true;
  uint32_t fill = a.size() > 3 ? Vm::toUint32(vm.toNumber(a[3])) : 0xFFFFFFFFu;
  NLX_TRY(vm.pending());
  if (!bitmapSizeAllowed(vm.swfVersion, w, h)) return Completion::Normal;
  auto* b = vm.heap.make<BitmapDataObject>(vm.heap, self && self->proto ? self->proto : ownProto(vm));
  if (!b->init(int(w), int(h), transparent, fill)) {
    vm.report(u"BitmapData: not enough memory for the bitmap");
    return Completion::Normal;
  }
  if (self)
    for (auto& p : self->props.entries())
      if (p.alive) b->setOwn(p.name, p.key, p.value, p.flags);
  // Called through super() from a subclass, the instance keeps the bitmap.
  if (self) self->nativeData = b;
  r = Value::object(b);
  return Completion::Normal;
}

Completion getWidth(NativeCall& nc, Args, Value& r) {
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  r = b ? Value::number(b->width) : refusal(-1);
  return Completion::Normal;
}
Completion getHeight(NativeCall& nc, Args, Value& r) {
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  r = b ? Value::number(b->height) : refusal(-1);
  return Completion::Normal;
}
Completion getTransparent(NativeCall& nc, Args, Value& r) {
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  r = b ? Value::boolean(b->transparent) : refusal(-1);
  return Completion::Normal;
}
Completion getRectangle(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (!b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  ScriptOps s(vm);
  r = s.construct(u"Rectangle",
                  {Value::number(0), Value::number(0), Value::number(b->width), Value::number(b->height)});
  return s.result();
}
Completion ignoreSet(NativeCall& nc, Args, Value&) { return Completion::Normal; }

Completion getPixel(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (a.size() < 2 || !b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  int x = int(Vm::toUint32(vm.toNumber(a[0]))), y = int(Vm::toUint32(vm.toNumber(a[1])));
  r = Value::number(b->get32(x, y) & 0xFFFFFF);
  return vm.pending();
}
Completion getPixel32(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (a.size() < 2 || !b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  int x = int(Vm::toUint32(vm.toNumber(a[0]))), y = int(Vm::toUint32(vm.toNumber(a[1])));
  r = Value::number(int32_t(b->get32(x, y)));
  return vm.pending();
}
Completion setPixel(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (a.size() < 3 || !b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  int x = int(Vm::toUint32(vm.toNumber(a[0]))), y = int(Vm::toUint32(vm.toNumber(a[1])));
  uint32_t rgb = Vm::toUint32(vm.toNumber(a[2]));
  NLX_TRY(vm.pending());
  // The colour goes in under the pixel's present alpha.
  if (b->inside(x, y)) {
    uint32_t alpha = b->transparent ? (b->at(x, y) & 0xFF000000u) : 0xFF000000u;
    b->at(x, y) = b->transparent ? premultiply(alpha | (rgb & 0xFFFFFF)) : (0xFF000000u | rgb);
  }
  r = Value::number(0);
  return Completion::Normal;
}
Completion setPixel32(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (a.size() < 3 || !b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  int x = int(Vm::toUint32(vm.toNumber(a[0]))), y = int(Vm::toUint32(vm.toNumber(a[1])));
  uint32_t argb = Vm::toUint32(vm.toNumber(a[2]));
  NLX_TRY(vm.pending());
  b->set32(x, y, argb);
  r = Value::number(0);
  return Completion::Normal;
}

Completion fillRect(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (a.size() < 2 || !b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  PixelRect rc;
  if (!readPixelRect(vm, a[0], rc)) {
    r = refusal(-1);
    return vm.pending();
  }
  uint32_t color = b->stored(Vm::toUint32(vm.toNumber(a[1])));
  NLX_TRY(vm.pending());
  int x0 = std::max(rc.x, 0), y0 = std::max(rc.y, 0);
  int64_t x1 = std::min<int64_t>(int64_t(rc.x) + rc.w, b->width),
          y1 = std::min<int64_t>(int64_t(rc.y) + rc.h, b->height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) b->at(x, y) = color;
  r = Value::number(0);
  return Completion::Normal;
}

Completion floodFill(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (a.size() < 3 || !b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  int x = int(Vm::toUint32(vm.toNumber(a[0]))), y = int(Vm::toUint32(vm.toNumber(a[1])));
  uint32_t color = Vm::toUint32(vm.toNumber(a[2]));
  NLX_TRY(vm.pending());
  r = Value::number(0);
  if (!b->inside(x, y)) return Completion::Normal;
  uint32_t from = b->at(x, y), to = b->stored(color);
  if (from == to) return Completion::Normal;
  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    if (!b->inside(px, py) || b->at(px, py) != from) continue;
    b->at(px, py) = to;
    pending.push_back({px - 1, py});
    pending.push_back({px + 1, py});
    pending.push_back({px, py - 1});
    pending.push_back({px, py + 1});
  }
  r = Value::number(1);
  return Completion::Normal;
}

Completion bmdClone(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (!b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  auto* c = vm.heap.make<BitmapDataObject>(vm.heap, b->proto);
  if (!c->copyFrom(*b)) {
    vm.report(u"BitmapData.clone: not enough memory for the bitmap");
    return Completion::Normal;
  }
  r = Value::object(c);
  return Completion::Normal;
}

Completion bmdDispose(NativeCall& nc, Args, Value& r) {
  Object* self = nc.self;
  auto* b = liveBitmapData(self);
  if (!b) {
    r = refusal(-1);
    return Completion::Normal;
  }
  b->dispose();
  return Completion::Normal;
}

}  // namespace

void installBitmapDataClass(Vm& vm) {
  Object* proto = vm.newObject();
  vm.defineValue(vm.extraRoots, u"BitmapData.prototype", Value::object(proto));
  auto* ctor = vm.newNative(bmdConstruct, proto);
  ctor->nativeConstruct = bmdConstruct;
  ctor->constructGivesResult = true;
  vm.defineAccessor(proto, u"width", getWidth, ignoreSet, 0);
  vm.defineAccessor(proto, u"height", getHeight, ignoreSet, 0);
  vm.defineAccessor(proto, u"transparent", getTransparent, ignoreSet, 0);
  vm.defineAccessor(proto, u"rectangle", getRectangle, ignoreSet, 0);
  vm.defineMethod(proto, u"getPixel", getPixel, 0);
  vm.defineMethod(proto, u"getPixel32", getPixel32, 0);
  vm.defineMethod(proto, u"setPixel", setPixel, 0);
  vm.defineMethod(proto, u"setPixel32", setPixel32, 0);
  vm.defineMethod(proto, u"fillRect", fillRect, 0);
  vm.defineMethod(proto, u"floodFill", floodFill, 0);
  vm.defineMethod(proto, u"clone", bmdClone, 0);
  vm.defineMethod(proto, u"dispose", bmdDispose, 0);
  installBitmapDataOps(vm, proto);
  installBitmapDataDrawing(vm, proto);
  installBitmapDataLoading(vm, ctor);
  struct C {
    const char16_t* n;
    int v;
  };
  for (C c : {C{u"RED_CHANNEL", 1}, C{u"GREEN_CHANNEL", 2}, C{u"BLUE_CHANNEL", 4}, C{u"ALPHA_CHANNEL", 8}})
    vm.defineValue(ctor, c.n, Value::number(c.v), 0);
  vm.defineValue(flashPackage(vm, u"display"), u"BitmapData", Value::object(ctor), 0);
}

}  // namespace nlx::movie
