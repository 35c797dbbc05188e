/*
 * Turns a shape's records into straight segments grouped by fill and by line style, then tells
 * whether a point falls in a fill or close enough to a stroke. buildHitOutline walks the records
 * once with a running pen position and the current style indexes. outlineContains reads just the
 * finished outline, so one outline can serve many points. morphEdgesAt is a separate step that
 * mixes the start and end edges of a morph into plain records, with no flattening of its own.
 */
#include "shape_hit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace nlx::movie {

namespace {

// Pieces a quadratic curve is cut into: enough for a pointer's precision at any size a
// movie draws.
constexpr int kCurvePieces = 16;
// A hairline (width 0) is still one pixel wide under the pointer.
constexpr double kMinStrokeWidth = 20;

// Appends the edge from (x0,y0) to (x1,y1), through control (cx,cy) when curved.
void flatten(std::vector<HitOutline::Segment>& out, double x0, double y0, double cx, double cy, double x1, double y1,
             bool curved, bool reversed) {
  std::vector<std::pair<double, double>> pts{{x0, y0}};
  if (curved) {
    // Yields the 15 inner points of the quadratic Bézier; with both ends that makes 16 segments.
    // At i = 8, x values 0, 20 and 20 (start, control, end) give 0 + 10 + 5 = 15.
    for (int i = 1; i < kCurvePieces; ++i) {
      double t = double(i) / kCurvePieces, u = 1 - t;
      pts.emplace_back(u * u * x0 + 2 * u * t * cx + t * t * x1, u * u * y0 + 2 * u * t * cy + t * t * y1);
    }
  }
  pts.emplace_back(x1, y1);
  if (reversed) std::reverse(pts.begin(), pts.end());
  for (size_t i = 1; i < pts.size(); ++i)
    out.push_back({pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second});
}

double distanceToSegment(const HitOutline::Segment& s, double x, double y) {
  double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  double len2 = dx * dx + dy * dy;
  // Clamping keeps the nearest point on the segment: from (0,0)-(10,0), the point (13,4) gives t =
  // 1.3, cut to 1, and a distance of 5. A zero-length segment takes t = 0 and so measures to its
  // single point, without dividing by zero.
  double t = len2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / len2, 0.0, 1.0) : 0;
  double px = s.x0 + t * dx - x, py = s.y0 + t * dy - y;
  return std::sqrt(px * px + py * py);
}

}  // namespace

HitOutline buildHitOutline(const swf::Shape& shape, bool nonZero) {
  HitOutline out;
  out.nonZero = nonZero;
  // Style indexes restart with each new style list: a fill is known by (list, index).
  std::map<std::pair<int, uint32_t>, size_t> fillSlot, lineSlot;
  int group = 0;
  const std::vector<swf::LineStyle>* lines = &shape.lineStyles;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
  double x = 0, y = 0;
  // Finds the outline entry for a style, making it at first use. The index must be 1 or more, as 0
  // means no style and index - 1 is used below; the calls check that first.
  auto slot = [&](std::map<std::pair<int, uint32_t>, size_t>& slots, uint32_t index, bool isFill) -> size_t {
    auto key = std::make_pair(group, index);
    auto it = slots.find(key);
    if (it != slots.end()) return it->second;
    size_t n;
    if (isFill) {
      n = out.fills.size();
      out.fills.emplace_back();
    } else {
      n = out.strokes.size();
      // An index past the list counts as width 0, which the minimum raises to 20, a half width of
      // 10.
      double w = index <= lines->size() ? (*lines)[index - 1].width : 0;
      out.strokes.push_back({{}, std::max<double>(w, kMinStrokeWidth) / 2});
    }
    slots.emplace(key, n);
    return n;
  };
  for (const swf::ShapeRecord& r : shape.records) {
    if (r.kind == swf::ShapeRecord::Kind::StyleChange) {
      if (r.hasNewStyles) {
        // The pen position carries over a new style list, but the old indexes would point into the
        // wrong list, so they go back to none.
        ++group;
        lines = &r.newLineStyles;
        fill0 = fill1 = line = 0;
      }
      if (r.moveX) x = *r.moveX;
      if (r.moveY) y = *r.moveY;
      if (r.fillStyle0) fill0 = *r.fillStyle0;
      if (r.fillStyle1) fill1 = *r.fillStyle1;
      if (r.lineStyle) line = *r.lineStyle;
      continue;
    }
    bool curved = r.kind == swf::ShapeRecord::Kind::CurvedEdge;
    double cx = x + r.dx, cy = y + r.dy;
    double nx = curved ? cx + r.anchorDx : cx, ny = curved ? cy + r.anchorDy : cy;
    // The fill on the right (fill 1) keeps the edge's direction, the one on the left turns it.
    // The same fill on both sides: the edge bounds nothing.
    if (fill1 && fill1 != fill0) flatten(out.fills[slot(fillSlot, fill1, true)], x, y, cx, cy, nx, ny, curved, false);
    if (fill0 && fill0 != fill1) flatten(out.fills[slot(fillSlot, fill0, true)], x, y, cx, cy, nx, ny, curved, true);
    if (line) flatten(out.strokes[slot(lineSlot, line, false)].segments, x, y, cx, cy, nx, ny, curved, false);
    x = nx;
    y = ny;
  }
  return out;
}

bool outlineContains(const HitOutline& outline, double x, double y) {
  for (const auto& fill : outline.fills) {
    int winding = 0, crossings = 0;
    // A ray to the right of the point: each edge crossing it counts by its direction.
    for (const auto& s : fill) {
      // Each edge owns its lower y end and not its upper one, so a ray through a vertex between
      // two rising edges counts once. Horizontal edges match neither test, which also keeps the
      // division below from meeting zero.
      bool up = s.y0 <= y && s.y1 > y, down = s.y1 <= y && s.y0 > y;
      if (!up && !down) continue;
      double t = (y - s.y0) / (s.y1 - s.y0);
      if (s.x0 + t * (s.x1 - s.x0) <= x) continue;
      ++crossings;
      winding += up ? 1 : -1;
    }
    // Two nested contours running the same way give winding 2 and crossings 2 at their centre:
    // inside by the non-zero rule, outside by even-odd.
    if (outline.nonZero ? winding != 0 : (crossings & 1) != 0) return true;
  }
  for (const auto& stroke : outline.strokes)
    for (const auto& s : stroke.segments)
      if (distanceToSegment(s, x, y) <= stroke.halfWidth) return true;
  return false;
}

std::vector<swf::ShapeRecord> morphEdgesAt(const swf::DefineMorphShape& m, uint16_t ratio) {
  using K = swf::ShapeRecord::Kind;
  double t = ratio / 65535.0;
  auto mix = [t](double a, double b) { return static_cast<int32_t>(std::lround(a + (b - a) * t)); };
  std::vector<swf::ShapeRecord> out;
  size_t j = 0;
  for (const swf::ShapeRecord& r : m.startEdges) {
    swf::ShapeRecord o = r;
    if (r.kind == K::StyleChange) {
      if (r.moveX || r.moveY) {
        // Passes over end edges left from the previous contour, and style changes without a move,
        // to reach the next move. When none is left, the start's own move is kept.
        while (j < m.endEdges.size() &&
               !(m.endEdges[j].kind == K::StyleChange && (m.endEdges[j].moveX || m.endEdges[j].moveY)))
          ++j;
        if (j < m.endEdges.size()) {
          const swf::ShapeRecord& e = m.endEdges[j++];
          o.moveX = mix(r.moveX.value_or(0), e.moveX.value_or(0));
          o.moveY = mix(r.moveY.value_or(0), e.moveY.value_or(0));
        }
      }
      out.push_back(o);
      continue;
    }
    while (j < m.endEdges.size() && m.endEdges[j].kind == K::StyleChange) ++j;
    // A start edge with no partner left stays as it is at any ratio.
    if (j >= m.endEdges.size()) {
      out.push_back(o);
      continue;
    }
    const swf::ShapeRecord& e = m.endEdges[j++];
    // Both as curves: control point delta, then anchor delta.
    auto asCurve = [](const swf::ShapeRecord& x, double& cx, double& cy, double& ax, double& ay) {
      if (x.kind == K::CurvedEdge) {
        cx = x.dx;
        cy = x.dy;
        ax = x.anchorDx;
        ay = x.anchorDy;
        return;
      }
      // Deltas are relative, control from start and anchor from control, so a straight dx of 40
      // becomes 20 and 20.
      cx = ax = x.dx / 2.0;
      cy = ay = x.dy / 2.0;
    };
    if (r.kind == K::StraightEdge && e.kind == K::StraightEdge) {
      o.dx = mix(r.dx, e.dx);
      o.dy = mix(r.dy, e.dy);
    } else {
      double c0x, c0y, a0x, a0y, c1x, c1y, a1x, a1y;
      asCurve(r, c0x, c0y, a0x, a0y);
      asCurve(e, c1x, c1y, a1x, a1y);
      o.kind = K::CurvedEdge;
      o.dx = mix(c0x, c1x);
      o.dy = mix(c0y, c1y);
      o.anchorDx = mix(a0x, a1x);
      o.anchorDy = mix(a0y, a1y);
    }
    out.push_back(o);
  }
  return out;
}

}  // namespace nlx::movie
