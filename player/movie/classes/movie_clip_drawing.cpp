// MovieClip's drawing methods: lineStyle, beginFill, beginGradientFill, endFill, clear,
// moveTo, lineTo and curveTo. Each records into the clip's drawn shape and widens the
// extent getBounds and getRect read.
#include <algorithm>
#include <cmath>
#include <vector>

#include "avm1/text.h"
#include "class_installers.h"
#include "display/drawing.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

MovieClip* clipOf(Object* o) { return o && o->isDisplayObject() ? static_cast<MovieClip*>(o) : nullptr; }

// Script coordinates in pixels become whole twips the way the player stores them.
bool twipsOf(Vm& vm, const Value& v, double& out) {
  double d = vm.toNumber(v);
  if (!std::isfinite(d)) return false;
  out = std::trunc(d * 20);
  return true;
}

void addSegmentPoint(DrawnShape& s, double x, double y) {
  if (s.filling) {
    s.edges.add(x, y);
    s.withStroke.add(x, y);
  }
  if (s.lineWidth >= 0) {
    double h = s.lineWidth / 2;
    s.edges.add(x, y);
    s.withStroke.add(x - h, y - h);
    s.withStroke.add(x + h, y + h);
  }
}

// A colour argument (0xRRGGBB) with an alpha argument in percent (100 when absent); the
// percent becomes a byte cut, not rounded, as the reference player stores it (50 is 127).
swf::Rgba colourOf(Vm& vm, Args a, size_t rgbAt, size_t alphaAt) {
  uint32_t rgb = a.size() > rgbAt ? Vm::toUint32(vm.toNumber(a[rgbAt])) : 0;
  double alpha = a.size() > alphaAt && !a[alphaAt].isUndefined() ? vm.toNumber(a[alphaAt]) : 100;
  if (std::isnan(alpha)) alpha = 0;
  alpha = std::clamp(alpha, 0.0, 100.0);
  return swf::Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                   static_cast<uint8_t>(alpha * 255 / 100)};
}

Completion mcLineStyle(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = clipOf(self);
  if (!c) return Completion::Normal;
  if (a.size() == 0 || a[0].isUndefined()) {
    c->drawing.lineWidth = -1;
    recordLineStyle(c->drawing, nullptr);
    return Completion::Normal;
  }
  double w = vm.toNumber(a[0]);
  c->drawing.lineWidth = std::isnan(w) ? 0 : std::clamp(w, 0.0, 255.0) * 20;
  swf::LineStyle style;
  style.width = static_cast<uint16_t>(c->drawing.lineWidth);
  style.color = colourOf(vm, a, 1, 2);
  recordLineStyle(c->drawing, &style);
  return Completion::Normal;
}

Completion mcBeginFill(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = clipOf(self);
  if (!c) return Completion::Normal;
  c->drawing.filling = a.size() > 0 && !a[0].isUndefined();
  swf::FillStyle fill;
  fill.color = colourOf(vm, a, 0, 1);
  recordBeginFill(c->drawing, c->drawing.filling ? &fill : nullptr);
  return Completion::Normal;
}

// The numbers of an array argument, at most `limit` of them.
std::vector<double> numbersOf(Vm& vm, const Value& v, size_t limit) {
  std::vector<double> out;
  Object* arr = v.asObject();
  Value len;
  if (!arr || !vm.getMember(arr, vm.atom(u"length"), len)) {
    vm.clearAbort();
    return out;
  }
  double n = std::min<double>(vm.toNumber(len), static_cast<double>(limit));
  for (size_t k = 0; k < n; ++k) {
    Value item;
    if (!vm.getMember(arr, vm.atom(avm1::utf8ToUtf16(std::to_string(k))), item)) {
      vm.clearAbort();
      break;
    }
    out.push_back(vm.toNumber(item));
  }
  return out;
}

double memberNumber(Vm& vm, Object* o, const char16_t* name, double fallback) {
  Value v;
  if (!vm.getMember(o, vm.atom(name), v)) {
    vm.clearAbort();
    return fallback;
  }
  if (v.isUndefined()) return fallback;
  double d = vm.toNumber(v);
  return std::isfinite(d) ? d : fallback;
}

// The gradient's matrix: either a, b, c, d, tx, ty in pixels, or a box (matrixType "box"
// with x, y, w, h and the rotation r). Gradient space spans -819.2 to 819.2 pixels.
swf::Matrix gradientMatrix(Vm& vm, Object* m) {
  swf::Matrix out;
  Value type;
  if (!vm.getMember(m, vm.atom(u"matrixType"), type)) vm.clearAbort();
  if (type.isString() && vm.toText(type) == u"box") {
    double x = memberNumber(vm, m, u"x", 0), y = memberNumber(vm, m, u"y", 0);
    double w = memberNumber(vm, m, u"w", 0), h = memberNumber(vm, m, u"h", 0), r = memberNumber(vm, m, u"r", 0);
    double sx = w / 1638.4, sy = h / 1638.4;
    out.scaleX = std::cos(r) * sx, out.rotateSkew0 = std::sin(r) * sx;
    out.rotateSkew1 = -std::sin(r) * sy, out.scaleY = std::cos(r) * sy;
    out.translateX = static_cast<int32_t>(std::lround((x + w / 2) * 20));
    out.translateY = static_cast<int32_t>(std::lround((y + h / 2) * 20));
    return out;
  }
  out.scaleX = memberNumber(vm, m, u"a", 1), out.rotateSkew0 = memberNumber(vm, m, u"b", 0);
  out.rotateSkew1 = memberNumber(vm, m, u"c", 0), out.scaleY = memberNumber(vm, m, u"d", 1);
  out.translateX = static_cast<int32_t>(std::lround(std::clamp(memberNumber(vm, m, u"tx", 0) * 20, -2e9, 2e9)));
  out.translateY = static_cast<int32_t>(std::lround(std::clamp(memberNumber(vm, m, u"ty", 0) * 20, -2e9, 2e9)));
  return out;
}

Completion mcBeginGradientFill(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = clipOf(self);
  if (!c) return Completion::Normal;
  c->drawing.filling = a.size() >= 5 && a[0].isString() && a[1].asObject() && a[2].asObject() && a[3].asObject();
  swf::FillStyle fill;
  if (c->drawing.filling) {
    std::u16string kind = vm.toText(a[0]);
    std::vector<double> colours = numbersOf(vm, a[1], 15), alphas = numbersOf(vm, a[2], 15),
                        ratios = numbersOf(vm, a[3], 15);
    size_t n = std::min({colours.size(), alphas.size(), ratios.size()});
    fill.type = kind == u"radial" ? swf::FillStyle::kRadialGradient : swf::FillStyle::kLinearGradient;
    if (Object* m = a[4].asObject()) fill.matrix = gradientMatrix(vm, m);
    for (size_t k = 0; k < n; ++k) {
      swf::GradientRecord g;
      uint32_t rgb = Vm::toUint32(colours[k]);
      double alpha = std::isnan(alphas[k]) ? 0 : std::clamp(alphas[k], 0.0, 100.0);
      g.color = swf::Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                          static_cast<uint8_t>(alpha * 255 / 100)};
      g.ratio = static_cast<uint8_t>(std::isnan(ratios[k]) ? 0 : std::clamp(ratios[k], 0.0, 255.0));
      fill.gradient.records.push_back(g);
    }
    if (n == 0) c->drawing.filling = false;
    // SWF 8: spreadMethod, interpolationMethod and focalPointRatio.
    if (a.size() > 5 && a[5].isString()) {
      std::u16string spread = vm.toText(a[5]);
      fill.gradient.spreadMode = spread == u"reflect" ? 1 : spread == u"repeat" ? 2 : 0;
    }
    if (a.size() > 6 && a[6].isString()) fill.gradient.interpolationMode = vm.toText(a[6]) == u"linearRGB" ? 1 : 0;
    if (a.size() > 7 && fill.type == swf::FillStyle::kRadialGradient) {
      double focal = vm.toNumber(a[7]);
      if (std::isfinite(focal) && focal != 0) {
        fill.type = swf::FillStyle::kFocalRadialGradient;
        fill.gradient.focalPoint = std::clamp(focal, -1.0, 1.0);
      }
    }
  }
  recordBeginFill(c->drawing, c->drawing.filling ? &fill : nullptr);
  return Completion::Normal;
}

Completion mcEndFill(NativeCall& nc, Args, Value&) {
  Object* self = nc.self;
  if (MovieClip* c = clipOf(self)) {
    c->drawing.filling = false;
    recordEndFill(c->drawing);
  }
  return Completion::Normal;
}

Completion mcClear(NativeCall& nc, Args, Value&) {
  Object* self = nc.self;
  if (MovieClip* c = clipOf(self)) c->drawing = DrawnShape{};
  return Completion::Normal;
}

Completion mcMoveTo(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = clipOf(self);
  double x, y;
  if (!c || a.size() < 2 || !twipsOf(vm, a[0], x) || !twipsOf(vm, a[1], y)) return Completion::Normal;
  recordMoveTo(c->drawing, x, y);
  c->drawing.penX = x;
  c->drawing.penY = y;
  return Completion::Normal;
}

Completion mcLineTo(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = clipOf(self);
  double x, y;
  if (!c || a.size() < 2 || !twipsOf(vm, a[0], x) || !twipsOf(vm, a[1], y)) return Completion::Normal;
  DrawnShape& s = c->drawing;
  addSegmentPoint(s, s.penX, s.penY);
  addSegmentPoint(s, x, y);
  recordLineTo(s, x, y);
  s.penX = x;
  s.penY = y;
  return Completion::Normal;
}

// A quadratic curve covers its end points and, per axis, the point where it turns.
Completion mcCurveTo(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = clipOf(self);
  double cx, cy, x, y;
  if (!c || a.size() < 4 || !twipsOf(vm, a[0], cx) || !twipsOf(vm, a[1], cy) || !twipsOf(vm, a[2], x) ||
      !twipsOf(vm, a[3], y))
    return Completion::Normal;
  DrawnShape& s = c->drawing;
  double x0 = s.penX, y0 = s.penY;
  addSegmentPoint(s, x0, y0);
  addSegmentPoint(s, x, y);
  auto at = [](double p0, double p1, double p2, double t) {
    return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
  };
  auto turn = [](double p0, double p1, double p2) {
    double den = p0 - 2 * p1 + p2;
    return den == 0 ? -1.0 : (p0 - p1) / den;
  };
  double tx = turn(x0, cx, x), ty = turn(y0, cy, y);
  if (tx > 0 && tx < 1) addSegmentPoint(s, at(x0, cx, x, tx), at(y0, cy, y, tx));
  if (ty > 0 && ty < 1) addSegmentPoint(s, at(x0, cx, x, ty), at(y0, cy, y, ty));
  recordCurveTo(s, cx, cy, x, y);
  s.penX = x;
  s.penY = y;
  return Completion::Normal;
}

}  // namespace

void installClipDrawing(PlayerImpl& p, Object* proto) {
  Vm& vm = *p.vm;
  struct M {
    const char16_t* name;
    avm1::NativeFn fn;
  };
  M methods[] = {{u"lineStyle", mcLineStyle}, {u"beginFill", mcBeginFill}, {u"beginGradientFill", mcBeginGradientFill},
                 {u"endFill", mcEndFill},     {u"clear", mcClear},         {u"moveTo", mcMoveTo},
                 {u"lineTo", mcLineTo},       {u"curveTo", mcCurveTo}};
  for (auto& m : methods) vm.defineMethod(proto, m.name, m.fn, avm1::kDontEnum);
}

}  // namespace nlx::movie
