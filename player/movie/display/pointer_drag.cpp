// Drags: startDrag and stopDrag (the actions and the MovieClip methods) and the dragged
// clip following the pointer, within its bounds, noting the clip it falls on.
#include <algorithm>
#include <cmath>

#include "clip_hit.h"
#include "player_impl.h"

namespace nlx::movie {

namespace {

bool inSubtree(const MovieClip* c, const MovieClip* top) {
  for (; c; c = c->parent)
    if (c == top) return true;
  return false;
}

// The slash path of the topmost clip under the pointer beside the dragged one, or "".
std::u16string dropTargetPath(PlayerImpl& p, const MovieClip* dragged) {
  for (auto it = p.levels.rbegin(); it != p.levels.rend(); ++it) {
    if (inSubtree(it->second, dragged)) continue;
    if (MovieClip* hit = topmostShownIn(it->second, p.mouse.x, p.mouse.y, dragged)) return hit->slashPath();
  }
  return u"";
}

}  // namespace

// Moves the dragged clip under the pointer, within its bounds, and notes where it falls.
void PlayerImpl::followPointer() {
  auto& m = mouse;
  MovieClip* c = m.dragged;
  if (!c) return;
  if (c->removed) {
    m.dragged = nullptr;
    return;
  }
  double x = m.x, y = m.y;
  if (c->parent && !stageToLocal(*c->parent, x, y)) return;
  x -= m.dragOffsetX;
  y -= m.dragOffsetY;
  if (m.dragBounded) {
    const double* b = m.dragBounds;
    x = std::clamp(x, std::min(b[0], b[2]) * 20, std::max(b[0], b[2]) * 20);
    y = std::clamp(y, std::min(b[1], b[3]) * 20, std::max(b[1], b[3]) * 20);
  }
  c->xTwips = std::trunc(x);
  c->yTwips = std::trunc(y);
  c->transformedByScript = true;
  c->dropTarget = dropTargetPath(*this, c);
}

void PlayerImpl::startDrag(avm1::Object* o, bool lockCenter, const double* bounds) {
  MovieClip* c = asClip(o);
  if (!c || c->removed) return;
  mouse.dragged = c;
  mouse.dragLockCenter = lockCenter;
  mouse.dragOffsetX = mouse.dragOffsetY = 0;
  if (!lockCenter) {
    // The clip keeps its distance from the pointer.
    double x = mouse.x, y = mouse.y;
    if (!c->parent || stageToLocal(*c->parent, x, y)) {
      mouse.dragOffsetX = x - c->xTwips;
      mouse.dragOffsetY = y - c->yTwips;
    }
  }
  mouse.dragBounded = bounds != nullptr;
  if (bounds) std::copy(bounds, bounds + 4, mouse.dragBounds);
  followPointer();
}

void PlayerImpl::endDrag() {
  MovieClip* c = mouse.dragged;
  mouse.dragged = nullptr;
  if (c && !c->removed) c->dropTarget = dropTargetPath(*this, c);
}

}  // namespace nlx::movie
