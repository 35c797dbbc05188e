// Point tests against a shape's real geometry: inside one of its fills (with the shape's
// fill rule) or on one of its strokes. Curves are flattened once, when the outline is built.
#pragma once
#include <memory>
#include <vector>

#include "nlx/swf/shape_tags.h"

namespace nlx::movie {

struct HitOutline {
  struct Segment {
    double x0, y0, x1, y1;
  };
  // One list of edges per fill, each edge oriented with the fill on the same side.
  std::vector<std::vector<Segment>> fills;
  struct Stroke {
    std::vector<Segment> segments;
    double halfWidth;
  };
  std::vector<Stroke> strokes;
  bool nonZero = false;  // DefineShape4 may ask for the non-zero winding rule; else even-odd
};

HitOutline buildHitOutline(const swf::Shape& shape, bool nonZero);
// The point (twips, in the shape's space) lies in a fill or on a stroke.
bool outlineContains(const HitOutline& outline, double x, double y);

// A morph shape's edges at `ratio` (0 the start shape, 65535 the end shape): the end
// edges pair up with the start's in order, moves with moves and edges with edges; a
// straight edge paired with a curve is a curve with its control point halfway.
std::vector<swf::ShapeRecord> morphEdgesAt(const swf::DefineMorphShape& morph, uint16_t ratio);

}  // namespace nlx::movie
