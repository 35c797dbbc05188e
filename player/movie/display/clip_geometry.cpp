// MovieClip drawing methods and the geometry built on what clips show: getBounds, getRect
// and hitTest. Extents come from shape definitions, text field rectangles and drawn shapes,
// joined over children through each clip's placement.
#include <cmath>
#include <vector>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "player_impl.h"
#include "classes/class_installers.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

// Twips a clip's extent reads as when it shows nothing (0x7FFFFFF twips).
constexpr double kEmptyBound = 134217727;

MovieClip* clipOf(Object* o) { return o && o->isDisplayObject() ? static_cast<MovieClip*>(o) : nullptr; }

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  void apply(double& x, double& y) const {
    double nx = a * x + c * y + tx, ny = b * x + d * y + ty;
    x = nx;
    y = ny;
  }
  Affine then(const Affine& o) const {  // this first, then o
    return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
            o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
  }
  bool invert(Affine& out) const {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    out = {d / det, -b / det, -c / det, a / det, 0, 0};
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
};

// A clip's placement in its parent: scale, rotation, then offset (twips).
Affine placement(const MovieClip& m) {
  double r = m.rotation * M_PI / 180, sx = m.xscale / 100, sy = m.yscale / 100;
  return {sx * std::cos(r), sx * std::sin(r), -sy * std::sin(r), sy * std::cos(r), m.xTwips, m.yTwips};
}

// From the clip's space to the stage's, through its level root's placement too.
Affine toStage(const MovieClip& m) {
  Affine t;
  for (const MovieClip* p = &m; p; p = p->parent) t = t.then(placement(*p));
  return t;
}

const MovieClip& levelRootOf(const MovieClip& m) {
  const MovieClip* p = &m;
  while (p->parent) p = p->parent;
  return *p;
}

Extent transformed(const Extent& e, const Affine& t) {
  Extent out;
  if (!e.valid) return out;
  double xs[] = {e.xMin, e.xMax, e.xMin, e.xMax}, ys[] = {e.yMin, e.yMin, e.yMax, e.yMax};
  for (int i = 0; i < 4; ++i) {
    double x = xs[i], y = ys[i];
    t.apply(x, y);
    out.add(x, y);
  }
  return out;
}

Extent fromRect(const swf::Rect& r) {
  Extent e;
  e.add(r.xMin, r.yMin);
  e.add(r.xMax, r.yMax);
  return e;
}

// What the clip itself and its children cover, in the clip's own space.
Extent localExtent(const MovieClip& m, bool withStrokes, int depth = 0) {
  Extent e;
  if (depth > 256) return e;  // a display list is a tree; this only bounds the walk
  if (m.player && m.characterId && (m.displayKind == MovieClip::Shape || m.displayKind == MovieClip::Text)) {
    const MovieDef& def = m.player->movieOf(&m);
    auto it = def.characters.find(m.characterId);
    if (it != def.characters.end() &&
        (it->second.kind == CharacterDef::Shape || it->second.kind == CharacterDef::Text ||
         it->second.kind == CharacterDef::EditText))
      e.add(fromRect(withStrokes ? it->second.bounds : it->second.edgeBounds));
  } else if (m.displayKind == MovieClip::Text) {
    e.add(0, 0);
    e.add(m.textState.widthTwips, m.textState.heightTwips);
  }
  e.add(withStrokes ? m.drawing.withStroke : m.drawing.edges);
  for (auto& [d, child] : m.children)
    if (!child->removed) e.add(transformed(localExtent(*child, withStrokes, depth + 1), placement(*child)));
  return e;
}

Extent stageExtent(const MovieClip& m) { return transformed(localExtent(m, true), toStage(m)); }

// A clip given as an object or as a target path from `from`; "" names nothing.
MovieClip* clipArgument(Vm& vm, MovieClip* from, const Value& v) {
  if (MovieClip* m = clipOf(v.asObject())) return m;
  if (!v.isString()) return nullptr;
  std::u16string path = vm.toText(v);
  return path.empty() ? nullptr : clipOf(vm.resolveTargetPath(from, path));
}

// getBounds([target]) / getRect([target]): the extent in the target's space, in pixels.
bool boundsImpl(Vm& vm, Object* self, Args a, Value& r, bool withStrokes) {
  MovieClip* c = clipOf(self);
  if (!c) return true;
  MovieClip* target = c;
  if (a.size() > 0 && !a[0].isUndefined()) {
    target = clipArgument(vm, c, a[0]);
    if (!target) return true;
  }
  Extent e = localExtent(*c, withStrokes);
  if (target != c) {
    Affine back;
    if (!toStage(*target).invert(back)) e = Extent{};
    e = transformed(transformed(e, toStage(*c)), back);
  }
  auto px = [&](double twips) { return Value::number(e.valid ? std::round(twips) / 20.0 : kEmptyBound / 20.0); };
  Object* o = vm.newObject();
  vm.setMember(o, vm.atom(u"xMin"), px(e.xMin));
  vm.setMember(o, vm.atom(u"xMax"), px(e.xMax));
  vm.setMember(o, vm.atom(u"yMin"), px(e.yMin));
  vm.setMember(o, vm.atom(u"yMax"), px(e.yMax));
  r = Value::object(o);
  return true;
}
bool mcGetBounds(Vm& vm, Object* self, Args a, Value& r) { return boundsImpl(vm, self, a, r, true); }
bool mcGetRect(Vm& vm, Object* self, Args a, Value& r) { return boundsImpl(vm, self, a, r, false); }

// hitTest(x, y[, shapeFlag]) tests a point given in the level root's space against the
// clip's extent on the stage; hitTest(target) two clips' stage extents. Shapes are tested
// by their extent either way.
bool mcHitTest(Vm& vm, Object* self, Args a, Value& r) {
  r = Value::boolean(false);
  MovieClip* c = clipOf(self);
  if (!c || a.size() == 0) return true;
  if (a.size() == 1) {
    MovieClip* other = clipArgument(vm, c, a[0]);
    if (other) r = Value::boolean(stageExtent(*c).intersects(stageExtent(*other)));
    return true;
  }
  double x = vm.toNumber(a[0]) * 20, y = vm.toNumber(a[1]) * 20;
  if (!std::isfinite(x) || !std::isfinite(y)) return true;
  placement(levelRootOf(*c)).apply(x, y);
  r = Value::boolean(stageExtent(*c).contains(x, y));
  return true;
}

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

// A colour argument (0xRRGGBB) with an alpha argument in percent (100 when absent).
swf::Rgba colourOf(Vm& vm, Args a, size_t rgbAt, size_t alphaAt) {
  uint32_t rgb = a.size() > rgbAt ? Vm::toUint32(vm.toNumber(a[rgbAt])) : 0;
  double alpha = a.size() > alphaAt && !a[alphaAt].isUndefined() ? vm.toNumber(a[alphaAt]) : 100;
  if (std::isnan(alpha)) alpha = 0;
  alpha = std::clamp(alpha, 0.0, 100.0);
  return swf::Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                   static_cast<uint8_t>(std::lround(alpha * 255 / 100))};
}

bool mcLineStyle(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = clipOf(self);
  if (!c) return true;
  if (a.size() == 0 || a[0].isUndefined()) {
    c->drawing.lineWidth = -1;
    recordLineStyle(c->drawing, nullptr);
    return true;
  }
  double w = vm.toNumber(a[0]);
  c->drawing.lineWidth = std::isnan(w) ? 0 : std::clamp(w, 0.0, 255.0) * 20;
  swf::LineStyle style;
  style.width = static_cast<uint16_t>(c->drawing.lineWidth);
  style.color = colourOf(vm, a, 1, 2);
  recordLineStyle(c->drawing, &style);
  return true;
}

bool mcBeginFill(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = clipOf(self);
  if (!c) return true;
  c->drawing.filling = a.size() > 0 && !a[0].isUndefined();
  swf::FillStyle fill;
  fill.color = colourOf(vm, a, 0, 1);
  recordBeginFill(c->drawing, c->drawing.filling ? &fill : nullptr);
  return true;
}

// The numbers of an array argument, at most `limit` of them.
std::vector<double> numbersOf(Vm& vm, const Value& v, size_t limit) {
  std::vector<double> out;
  Object* arr = v.asObject();
  Value len;
  if (!arr || !vm.getMember(arr, vm.atom(u"length"), len)) { vm.clearAbort(); return out; }
  double n = std::min<double>(vm.toNumber(len), static_cast<double>(limit));
  for (size_t k = 0; k < n; ++k) {
    Value item;
    if (!vm.getMember(arr, vm.atom(avm1::utf8ToUtf16(std::to_string(k))), item)) { vm.clearAbort(); break; }
    out.push_back(vm.toNumber(item));
  }
  return out;
}

double memberNumber(Vm& vm, Object* o, const char16_t* name, double fallback) {
  Value v;
  if (!vm.getMember(o, vm.atom(name), v)) { vm.clearAbort(); return fallback; }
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

bool mcBeginGradientFill(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = clipOf(self);
  if (!c) return true;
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
                          static_cast<uint8_t>(std::lround(alpha * 255 / 100))};
      g.ratio = static_cast<uint8_t>(std::isnan(ratios[k]) ? 0 : std::clamp(ratios[k], 0.0, 255.0));
      fill.gradient.records.push_back(g);
    }
    if (n == 0) c->drawing.filling = false;
  }
  recordBeginFill(c->drawing, c->drawing.filling ? &fill : nullptr);
  return true;
}

bool mcEndFill(Vm&, Object* self, Args, Value&) {
  if (MovieClip* c = clipOf(self)) {
    c->drawing.filling = false;
    recordEndFill(c->drawing);
  }
  return true;
}

bool mcClear(Vm&, Object* self, Args, Value&) {
  if (MovieClip* c = clipOf(self)) c->drawing = DrawnShape{};
  return true;
}

bool mcMoveTo(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = clipOf(self);
  double x, y;
  if (!c || a.size() < 2 || !twipsOf(vm, a[0], x) || !twipsOf(vm, a[1], y)) return true;
  recordMoveTo(c->drawing, x, y);
  c->drawing.penX = x;
  c->drawing.penY = y;
  return true;
}

bool mcLineTo(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = clipOf(self);
  double x, y;
  if (!c || a.size() < 2 || !twipsOf(vm, a[0], x) || !twipsOf(vm, a[1], y)) return true;
  DrawnShape& s = c->drawing;
  addSegmentPoint(s, s.penX, s.penY);
  addSegmentPoint(s, x, y);
  recordLineTo(s, x, y);
  s.penX = x;
  s.penY = y;
  return true;
}

// A quadratic curve covers its end points and, per axis, the point where it turns.
bool mcCurveTo(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = clipOf(self);
  double cx, cy, x, y;
  if (!c || a.size() < 4 || !twipsOf(vm, a[0], cx) || !twipsOf(vm, a[1], cy) || !twipsOf(vm, a[2], x) ||
      !twipsOf(vm, a[3], y))
    return true;
  DrawnShape& s = c->drawing;
  double x0 = s.penX, y0 = s.penY;
  addSegmentPoint(s, x0, y0);
  addSegmentPoint(s, x, y);
  auto at = [](double p0, double p1, double p2, double t) { return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2; };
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
  return true;
}

}  // namespace

void sizeInParent(const MovieClip& m, double& width, double& height) {
  Extent e = transformed(localExtent(m, true), placement(m));
  width = e.valid ? std::round(e.xMax - e.xMin) / 20.0 : 0;
  height = e.valid ? std::round(e.yMax - e.yMin) / 20.0 : 0;
}

void installClipGeometry(PlayerImpl& p, Object* proto) {
  Vm& vm = *p.vm;
  struct M { const char16_t* name; avm1::NativeFn fn; };
  M methods[] = {{u"getBounds", mcGetBounds}, {u"getRect", mcGetRect}, {u"hitTest", mcHitTest},
                 {u"lineStyle", mcLineStyle}, {u"beginFill", mcBeginFill},
                 {u"beginGradientFill", mcBeginGradientFill}, {u"endFill", mcEndFill}, {u"clear", mcClear},
                 {u"moveTo", mcMoveTo}, {u"lineTo", mcLineTo}, {u"curveTo", mcCurveTo}};
  for (auto& m : methods) vm.defineMethod(proto, m.name, m.fn, avm1::kDontEnum);
}

bool coversStagePoint(const MovieClip& m, double xTwips, double yTwips) {
  return stageExtent(m).contains(xTwips, yTwips);
}

void placementMatrix(const MovieClip& m, bool stage, double out[6]) {
  Affine t = stage ? toStage(m) : placement(m);
  double v[6] = {t.a, t.b, t.c, t.d, t.tx / 20, t.ty / 20};
  for (int i = 0; i < 6; ++i) out[i] = v[i];
}

void stagePixelBounds(const MovieClip& m, double& x, double& y, double& width, double& height) {
  Extent e = stageExtent(m);
  x = y = width = height = 0;
  if (!e.valid) return;
  x = std::floor(e.xMin / 20);
  y = std::floor(e.yMin / 20);
  width = std::ceil(e.xMax / 20) - x;
  height = std::ceil(e.yMax / 20) - y;
}

}  // namespace nlx::movie
