// What a clip's drawing methods (moveTo, lineTo, curveTo with fills and line styles) have
// drawn, kept as the extent the drawing covers: with the stroke's half width for
// getBounds and without it for getRect. Coordinates in twips, in the clip's own space.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bitmap_pixels.h"
#include "nlx/swf/shape_tags.h"

namespace nlx::avm1 {
class Object;
}

namespace nlx::movie {

struct Extent {
  bool valid = false;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  void add(double x, double y) {
    if (!valid) {
      xMin = xMax = x;
      yMin = yMax = y;
      valid = true;
      return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  }
  void add(const Extent& e) {
    if (!e.valid) return;
    add(e.xMin, e.yMin);
    add(e.xMax, e.yMax);
  }
  bool contains(double x, double y) const { return valid && x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
  bool intersects(const Extent& e) const {
    return valid && e.valid && xMin <= e.xMax && e.xMin <= xMax && yMin <= e.yMax && e.yMin <= yMax;
  }
};

struct ScriptDrawing;

struct DrawnShape {
  Extent withStroke;  // getBounds
  Extent edges;       // getRect
  double penX = 0, penY = 0;
  double lineWidth = -1;  // twips; negative while no line style is set
  bool filling = false;
  // The drawing itself as shape records, so a renderer draws it like a shape definition.
  swf::Shape records;
  uint32_t fillStyle = 0, lineStyle = 0;  // current styles, counted from 1; 0 is none
  double fillStartX = 0, fillStartY = 0;  // where the open fill began: it is closed back there
  uint64_t version = 0;                   // counts changes, so unchanged drawings are shared
  std::shared_ptr<const ScriptDrawing> published;
  uint64_t publishedVersion = 0;
  // beginBitmapFill's BitmapData objects, by fill bitmap id - 1: their pixels are shown
  // as they are at each frame.
  std::vector<avm1::Object*> bitmaps;
};

// Recording: each call adds to the shape records at the pen, which the caller moves after.
void recordLineStyle(DrawnShape& s, const swf::LineStyle* style);  // null: no line from here
void recordBeginFill(DrawnShape& s, const swf::FillStyle* fill);   // null: no fill from here
void recordEndFill(DrawnShape& s);
void recordMoveTo(DrawnShape& s, double x, double y);
void recordLineTo(DrawnShape& s, double x, double y);
void recordCurveTo(DrawnShape& s, double cx, double cy, double x, double y);
// The drawing as the renderer sees it, shared while it does not change; null when empty.
std::shared_ptr<const ScriptDrawing> publishedDrawing(DrawnShape& s);

class MovieClip;
// The clip's extent with strokes as its parent sees it (what _width and _height read), in
// pixels; 0 by 0 when it shows nothing.
void sizeInParent(const MovieClip& m, double& width, double& height);
// Whether the stage point (twips) lies within the clip's extent on the stage.
bool coversStagePoint(const MovieClip& m, double xTwips, double yTwips);
// The clip's placement matrix (a b c d tx ty, translation in pixels), alone or joined
// with its parents' up to the stage.
void placementMatrix(const MovieClip& m, bool toStage, double out[6]);
// The clip's extent on the stage in whole pixels; 0 by 0 when it shows nothing.
void stagePixelBounds(const MovieClip& m, double& x, double& y, double& width, double& height);

}  // namespace nlx::movie
