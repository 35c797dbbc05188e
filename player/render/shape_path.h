// A shape's records turned into the paths the renderer fills and strokes: one list of
// closed contours per fill style and one list of open runs per line style, in twips.
#pragma once
#include <cstdint>
#include <vector>

#include "nlx/swf/shape_tags.h"

namespace nlx::render {

struct PathPoint {
  int32_t x = 0, y = 0;
  bool operator==(const PathPoint&) const = default;
  bool operator<(const PathPoint& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// A straight edge (control == to) or a quadratic curve.
struct PathEdge {
  PathPoint from, control, to;
  bool curved = false;
  PathEdge reversed() const { return PathEdge{to, control, from, curved}; }
  bool operator==(const PathEdge&) const = default;
};

// Edges joined end to start. A fill's figures are closed contours; a line's are the runs
// the pen drew without lifting.
using PathFigure = std::vector<PathEdge>;

struct StylePath {
  std::vector<PathFigure> figures;
  swf::FillStyle fill;  // when !stroke
  swf::LineStyle line;  // when stroke
  bool stroke = false;
};

// Fills first (in the order their styles are first used), then outlines, as the player
// draws them. Edges whose style index names no style are left out.
std::vector<StylePath> buildShapePaths(const swf::Shape& shape);

}  // namespace nlx::render
