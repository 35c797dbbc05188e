// Records what the drawing methods draw as shape records. A fill is closed back to where
// it began when it ends, when another begins and when the pen jumps, as the player does,
// and that closing edge is stroked with the line style of the moment.
#include <cmath>

#include "bitmap_data.h"
#include "drawing.h"
#include "player.h"

namespace nlx::movie {

namespace {

int32_t whole(double twips) { return static_cast<int32_t>(std::llround(twips)); }

swf::ShapeRecord styleChange() { return swf::ShapeRecord{}; }

void closeFill(DrawnShape& s) {
  if (!s.fillStyle || (s.penX == s.fillStartX && s.penY == s.fillStartY)) return;
  swf::ShapeRecord edge;
  edge.kind = swf::ShapeRecord::Kind::StraightEdge;
  edge.dx = whole(s.fillStartX) - whole(s.penX);
  edge.dy = whole(s.fillStartY) - whole(s.penY);
  s.records.records.push_back(edge);
  swf::ShapeRecord back = styleChange();
  back.moveX = whole(s.penX);
  back.moveY = whole(s.penY);
  s.records.records.push_back(back);
}

}  // namespace

void recordLineStyle(DrawnShape& s, const swf::LineStyle* style) {
  if (style) {
    s.records.lineStyles.push_back(*style);
    s.lineStyle = static_cast<uint32_t>(s.records.lineStyles.size());
  } else {
    s.lineStyle = 0;
  }
  swf::ShapeRecord r = styleChange();
  r.lineStyle = s.lineStyle;
  s.records.records.push_back(r);
  ++s.version;
}

void recordBeginFill(DrawnShape& s, const swf::FillStyle* fill) {
  closeFill(s);
  if (fill) {
    s.records.fillStyles.push_back(*fill);
    s.fillStyle = static_cast<uint32_t>(s.records.fillStyles.size());
  } else {
    s.fillStyle = 0;
  }
  swf::ShapeRecord r = styleChange();
  r.fillStyle1 = s.fillStyle;
  r.moveX = whole(s.penX);
  r.moveY = whole(s.penY);
  s.records.records.push_back(r);
  s.fillStartX = s.penX;
  s.fillStartY = s.penY;
  ++s.version;
}

void recordEndFill(DrawnShape& s) {
  closeFill(s);
  s.fillStyle = 0;
  swf::ShapeRecord r = styleChange();
  r.fillStyle1 = 0;
  s.records.records.push_back(r);
  ++s.version;
}

void recordMoveTo(DrawnShape& s, double x, double y) {
  closeFill(s);
  swf::ShapeRecord r = styleChange();
  r.moveX = whole(x);
  r.moveY = whole(y);
  s.records.records.push_back(r);
  s.fillStartX = x;
  s.fillStartY = y;
  ++s.version;
}

void recordLineTo(DrawnShape& s, double x, double y) {
  swf::ShapeRecord r;
  r.kind = swf::ShapeRecord::Kind::StraightEdge;
  r.dx = whole(x) - whole(s.penX);
  r.dy = whole(y) - whole(s.penY);
  s.records.records.push_back(r);
  ++s.version;
}

void recordCurveTo(DrawnShape& s, double cx, double cy, double x, double y) {
  swf::ShapeRecord r;
  r.kind = swf::ShapeRecord::Kind::CurvedEdge;
  r.dx = whole(cx) - whole(s.penX);
  r.dy = whole(cy) - whole(s.penY);
  r.anchorDx = whole(x) - whole(cx);
  r.anchorDy = whole(y) - whole(cy);
  s.records.records.push_back(r);
  ++s.version;
}

namespace {

// A fill's BitmapData as it is now: no pixels once disposed.
std::shared_ptr<const BitmapPixels> pixelsNow(avm1::Object* bitmap, const std::shared_ptr<const BitmapPixels>& last) {
  const BitmapDataObject* b = liveBitmapData(bitmap);
  int w = b ? b->width : 0, h = b ? b->height : 0;
  if (last && last->width == w && last->height == h && (!b || last->pixels == b->pixels)) return last;
  auto now = std::make_shared<BitmapPixels>();
  now->width = w, now->height = h;
  if (b) now->pixels = b->pixels;
  return now;
}

bool bitmapsChanged(const DrawnShape& s) {
  if (!s.published) return false;
  for (size_t i = 0; i < s.bitmaps.size() && i < s.published->bitmaps.size(); ++i)
    if (pixelsNow(s.bitmaps[i], s.published->bitmaps[i]) != s.published->bitmaps[i]) return true;
  return false;
}

}  // namespace

std::shared_ptr<const ScriptDrawing> publishedDrawing(DrawnShape& s) {
  if (s.version == s.publishedVersion && !bitmapsChanged(s)) return s.published;
  s.publishedVersion = s.version;
  std::shared_ptr<const ScriptDrawing> last = std::move(s.published);
  if (!s.withStroke.valid) return nullptr;
  auto d = std::make_shared<ScriptDrawing>();
  d->shape = s.records;
  for (size_t i = 0; i < s.bitmaps.size(); ++i)
    d->bitmaps.push_back(pixelsNow(s.bitmaps[i], last && i < last->bitmaps.size() ? last->bitmaps[i] : nullptr));
  // The open fill shows closed, as it would if it ended now.
  DrawnShape closing;
  closing.fillStyle = s.fillStyle;
  closing.lineStyle = s.lineStyle;
  closing.penX = s.penX, closing.penY = s.penY;
  closing.fillStartX = s.fillStartX, closing.fillStartY = s.fillStartY;
  closeFill(closing);
  d->shape.records.insert(d->shape.records.end(), closing.records.records.begin(), closing.records.records.end());
  d->bounds = swf::Rect{whole(std::floor(s.withStroke.xMin)), whole(std::ceil(s.withStroke.xMax)),
                        whole(std::floor(s.withStroke.yMin)), whole(std::ceil(s.withStroke.yMax))};
  s.published = d;
  return d;
}

}  // namespace nlx::movie
