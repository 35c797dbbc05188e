#include "render/morph_pose.h"

#include <algorithm>
#include <cmath>

namespace nlx::render {

namespace {

double mix(double a, double b, double t) { return a + (b - a) * t; }
int32_t mixInt(int32_t a, int32_t b, double t) { return static_cast<int32_t>(std::lround(mix(a, b, t))); }
uint8_t mixByte(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::clamp(std::lround(mix(a, b, t)), 0L, 255L));
}

swf::Rgba mixColor(const swf::Rgba& a, const swf::Rgba& b, double t) {
  return swf::Rgba{mixByte(a.r, b.r, t), mixByte(a.g, b.g, t), mixByte(a.b, b.b, t), mixByte(a.a, b.a, t)};
}

swf::Matrix mixMatrix(const swf::Matrix& a, const swf::Matrix& b, double t) {
  return swf::Matrix{mix(a.scaleX, b.scaleX, t),
                     mix(a.scaleY, b.scaleY, t),
                     mix(a.rotateSkew0, b.rotateSkew0, t),
                     mix(a.rotateSkew1, b.rotateSkew1, t),
                     mixInt(a.translateX, b.translateX, t),
                     mixInt(a.translateY, b.translateY, t)};
}

swf::FillStyle mixFill(const swf::MorphFillStyle& f, double t) {
  swf::FillStyle out = f.start;
  out.color = mixColor(f.start.color, f.end.color, t);
  out.matrix = mixMatrix(f.start.matrix, f.end.matrix, t);
  out.gradient.focalPoint = mix(f.start.gradient.focalPoint, f.end.gradient.focalPoint, t);
  for (size_t i = 0; i < out.gradient.records.size() && i < f.end.gradient.records.size(); ++i) {
    out.gradient.records[i].ratio = mixByte(f.start.gradient.records[i].ratio, f.end.gradient.records[i].ratio, t);
    out.gradient.records[i].color = mixColor(f.start.gradient.records[i].color, f.end.gradient.records[i].color, t);
  }
  return out;
}

swf::LineStyle mixLine(const swf::MorphLineStyle& l, double t) {
  swf::LineStyle out = l.start;
  out.width = static_cast<uint16_t>(std::clamp(std::lround(mix(l.start.width, l.end.width, t)), 0L, 65535L));
  out.color = mixColor(l.start.color, l.end.color, t);
  return out;
}

// An edge as a curve: straight edges get their midpoint as control point, so a straight
// edge can turn into a curved one.
struct Curve {
  double cx, cy, ax, ay;  // control and anchor deltas
};
Curve asCurve(const swf::ShapeRecord& r) {
  if (r.kind == swf::ShapeRecord::Kind::CurvedEdge)
    return Curve{double(r.dx), double(r.dy), double(r.anchorDx), double(r.anchorDy)};
  return Curve{r.dx / 2.0, r.dy / 2.0, r.dx / 2.0, r.dy / 2.0};
}

}  // namespace

swf::Shape morphShapeAt(const swf::DefineMorphShape& morph, double t, swf::Rect& bounds) {
  t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0;
  bounds = swf::Rect{
      mixInt(morph.startBounds.xMin, morph.endBounds.xMin, t), mixInt(morph.startBounds.xMax, morph.endBounds.xMax, t),
      mixInt(morph.startBounds.yMin, morph.endBounds.yMin, t), mixInt(morph.startBounds.yMax, morph.endBounds.yMax, t)};
  swf::Shape shape;
  for (const auto& f : morph.fillStyles) shape.fillStyles.push_back(mixFill(f, t));
  for (const auto& l : morph.lineStyles) shape.lineStyles.push_back(mixLine(l, t));
  const auto& end = morph.endEdges;
  size_t e = 0;
  // Pen positions of both shapes, for moves one of them makes and the other does not.
  int32_t startX = 0, startY = 0, endX = 0, endY = 0;
  for (const swf::ShapeRecord& r : morph.startEdges) {
    if (r.kind == swf::ShapeRecord::Kind::StyleChange) {
      swf::ShapeRecord out = r;
      out.hasNewStyles = false;  // morph shapes have one style list
      const swf::ShapeRecord* m =
          e < end.size() && end[e].kind == swf::ShapeRecord::Kind::StyleChange ? &end[e++] : nullptr;
      if (r.moveX || r.moveY || (m && (m->moveX || m->moveY))) {
        if (r.moveX || r.moveY) startX = r.moveX.value_or(0), startY = r.moveY.value_or(0);
        if (m && (m->moveX || m->moveY)) endX = m->moveX.value_or(0), endY = m->moveY.value_or(0);
        out.moveX = mixInt(startX, endX, t);
        out.moveY = mixInt(startY, endY, t);
      }
      shape.records.push_back(out);
      continue;
    }
    // The end shape may move its pen where the start shape does not.
    while (e < end.size() && end[e].kind == swf::ShapeRecord::Kind::StyleChange) {
      if (end[e].moveX || end[e].moveY) endX = end[e].moveX.value_or(0), endY = end[e].moveY.value_or(0);
      ++e;
    }
    swf::ShapeRecord out = r;
    const swf::ShapeRecord* other = e < end.size() ? &end[e++] : &r;
    bool straight =
        r.kind == swf::ShapeRecord::Kind::StraightEdge && other->kind == swf::ShapeRecord::Kind::StraightEdge;
    if (straight) {
      out.dx = mixInt(r.dx, other->dx, t);
      out.dy = mixInt(r.dy, other->dy, t);
    } else {
      Curve a = asCurve(r), b = asCurve(*other);
      out.kind = swf::ShapeRecord::Kind::CurvedEdge;
      out.dx = static_cast<int32_t>(std::lround(mix(a.cx, b.cx, t)));
      out.dy = static_cast<int32_t>(std::lround(mix(a.cy, b.cy, t)));
      out.anchorDx = static_cast<int32_t>(std::lround(mix(a.ax, b.ax, t)));
      out.anchorDy = static_cast<int32_t>(std::lround(mix(a.ay, b.ay, t)));
    }
    auto advance = [](const swf::ShapeRecord& x, int32_t& px, int32_t& py) {
      px += x.dx + (x.kind == swf::ShapeRecord::Kind::CurvedEdge ? x.anchorDx : 0);
      py += x.dy + (x.kind == swf::ShapeRecord::Kind::CurvedEdge ? x.anchorDy : 0);
    };
    advance(r, startX, startY);
    advance(*other, endX, endY);
    shape.records.push_back(out);
  }
  return shape;
}

}  // namespace nlx::render
