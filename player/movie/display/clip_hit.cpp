#include "clip_hit.h"

#include <cmath>

#include "nlx/swf/button_tags.h"
#include "player_impl.h"
#include "shape_hit.h"

namespace nlx::movie {

namespace {

// A display list or a sprite's nesting is bounded; this only bounds the walk.
constexpr int kMaxNesting = 256;

struct Inverse {
  double a, b, c, d, tx, ty;
  bool ok;
};

// Undoes a b c d tx ty (translation in twips).
Inverse invert(double a, double b, double c, double d, double tx, double ty) {
  double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0, false};
  Inverse r{d / det, -b / det, -c / det, a / det, 0, 0, true};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

bool undo(const Inverse& m, double& x, double& y) {
  if (!m.ok) return false;
  double nx = m.a * x + m.c * y + m.tx, ny = m.b * x + m.d * y + m.ty;
  x = nx;
  y = ny;
  return true;
}

// From the parent's space into the child's.
bool parentToChild(const MovieClip& child, double& x, double& y) {
  double m[6];
  placementMatrix(child, false, m);
  return undo(invert(m[0], m[1], m[2], m[3], m[4] * 20, m[5] * 20), x, y);
}

// The outline of a shape, kept with its definition; a morph shape's at its ratio, kept
// only for the start shape.
std::shared_ptr<const HitOutline> outlineOf(const CharacterDef& def, uint16_t ratio) {
  bool morph = def.shapeTag && (def.shapeTag->code == 46 || def.shapeTag->code == 84);
  if (def.hitOutline && (!morph || ratio == 0)) return def.hitOutline;
  if (!def.shapeTag) return nullptr;
  std::string err;
  std::shared_ptr<HitOutline> built;
  if (morph) {
    swf::DefineMorphShape m;
    if (!swf::readDefineMorphShape(*def.shapeTag, m, err)) return nullptr;
    swf::Shape s;
    for (auto& f : m.fillStyles) s.fillStyles.push_back(f.start);
    for (auto& l : m.lineStyles) s.lineStyles.push_back(l.start);
    s.records = morphEdgesAt(m, ratio);
    built = std::make_shared<HitOutline>(buildHitOutline(s, false));
    if (ratio != 0) return built;
  } else {
    swf::DefineShape shape;
    if (!swf::readDefineShape(*def.shapeTag, shape, err)) return nullptr;
    built = std::make_shared<HitOutline>(buildHitOutline(shape.shape, shape.usesFillWindingRule));
  }
  def.hitOutline = built;
  return built;
}

bool rectContains(const swf::Rect& r, double x, double y) {
  return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax;
}

bool characterHits(const MovieDef& movie, uint16_t id, double x, double y, int nesting, uint16_t ratio = 0);

// The records of a button's hit state, each through its matrix.
bool buttonHitStateHits(const MovieDef& movie, const CharacterDef& def, double x, double y, int nesting) {
  for (size_t i = 0; i < def.buttonParts.size(); ++i) {
    if (!(def.buttonPartStates[i] & swf::ButtonRecord::kHitTest)) continue;
    const swf::PlaceObject& p = def.buttonParts[i].place;
    double px = x, py = y;
    if (p.matrix) {
      const swf::Matrix& m = *p.matrix;
      if (!undo(invert(m.scaleX, m.rotateSkew0, m.rotateSkew1, m.scaleY, m.translateX, m.translateY), px, py)) continue;
    }
    if (p.characterId && characterHits(movie, *p.characterId, px, py, nesting + 1)) return true;
  }
  return false;
}

// A character as its definition draws it (a sprite by its first frame), for parts that
// are never placed: a button's hit state.
bool characterHits(const MovieDef& movie, uint16_t id, double x, double y, int nesting, uint16_t ratio) {
  if (nesting > kMaxNesting) return false;
  auto it = movie.characters.find(id);
  if (it == movie.characters.end()) return false;
  const CharacterDef& def = it->second;
  switch (def.kind) {
    case CharacterDef::Shape: {
      std::shared_ptr<const HitOutline> o = outlineOf(def, ratio);
      return o ? outlineContains(*o, x, y) : rectContains(def.bounds, x, y);
    }
    case CharacterDef::Text:
    case CharacterDef::EditText: return rectContains(def.bounds, x, y);
    case CharacterDef::Button: return buttonHitStateHits(movie, def, x, y, nesting);
    case CharacterDef::Sprite: {
      if (!def.timeline || def.timeline->frames.empty()) return false;
      for (const FrameItem& item : def.timeline->frames.front()) {
        if (item.kind != FrameItem::Place || !item.place.characterId || item.place.clipDepth) continue;
        double px = x, py = y;
        if (item.place.matrix) {
          const swf::Matrix& m = *item.place.matrix;
          if (!undo(invert(m.scaleX, m.rotateSkew0, m.rotateSkew1, m.scaleY, m.translateX, m.translateY), px, py))
            continue;
        }
        if (characterHits(movie, *item.place.characterId, px, py, nesting + 1, item.place.ratio.value_or(0)))
          return true;
      }
      return false;
    }
    default: return false;
  }
}

bool localHits(const MovieClip& c, double x, double y, bool visibleOnly, int nesting);

// A child under a mask (a timeline mask below it whose range reaches it, or one setMask
// gave it) shows only where the mask does.
bool maskAllows(const MovieClip& parent, const MovieClip& child, double x, double y, int nesting) {
  for (auto& [d, sib] : parent.children) {
    if (d >= child.depth) break;
    if (!sib->isClipMask || sib->removed || child.depth > sib->clipDepth) continue;
    double mx = x, my = y;
    if (!parentToChild(*sib, mx, my) || !localHits(*sib, mx, my, false, nesting + 1)) return false;
  }
  if (child.maskClip && !child.maskClip->removed) {
    double sx = x, sy = y;
    // The setMask mask may sit anywhere: the point goes through the stage.
    double m[6];
    placementMatrix(parent, true, m);
    double gx = m[0] * sx + m[2] * sy + m[4] * 20, gy = m[1] * sx + m[3] * sy + m[5] * 20;
    if (!maskHitsStagePoint(*child.maskClip, gx, gy)) return false;
  }
  return true;
}

bool localHits(const MovieClip& c, double x, double y, bool visibleOnly, int nesting) {
  if (nesting > kMaxNesting) return false;
  if (c.player && c.characterId && c.displayKind != MovieClip::Clip) {
    const MovieDef& movie = c.player->movieOf(&c);
    auto it = movie.characters.find(c.characterId);
    if (it != movie.characters.end()) {
      if (c.displayKind == MovieClip::Button) return buttonHitStateHits(movie, it->second, x, y, nesting);
      if (c.displayKind == MovieClip::Shape && characterHits(movie, c.characterId, x, y, nesting, c.ratio)) return true;
    }
  }
  if (c.displayKind == MovieClip::Text) {
    // A placed field's box starts where its definition's bounds do; a made one's at 0, 0.
    double left = 0, top = 0;
    if (c.player && c.characterId) {
      const MovieDef& movie = c.player->movieOf(&c);
      auto it = movie.characters.find(c.characterId);
      if (it != movie.characters.end()) {
        left = it->second.bounds.xMin;
        top = it->second.bounds.yMin;
      }
    }
    if (x >= left && y >= top && x <= left + c.textState.widthTwips && y <= top + c.textState.heightTwips) return true;
  }
  if (!c.drawing.records.records.empty() && c.drawing.withStroke.contains(x, y)) {
    HitOutline o = buildHitOutline(c.drawing.records, false);
    if (outlineContains(o, x, y)) return true;
  }
  for (auto it = c.children.rbegin(); it != c.children.rend(); ++it) {
    const MovieClip& ch = *it->second;
    if (ch.removed || ch.isClipMask || (visibleOnly && !ch.visible)) continue;
    double cx = x, cy = y;
    if (!parentToChild(ch, cx, cy)) continue;
    if (localHits(ch, cx, cy, visibleOnly, nesting + 1) && maskAllows(c, ch, x, y, nesting)) return true;
  }
  return false;
}

}  // namespace

bool stageToLocal(const MovieClip& clip, double& x, double& y) {
  double m[6];
  placementMatrix(clip, true, m);
  return undo(invert(m[0], m[1], m[2], m[3], m[4] * 20, m[5] * 20), x, y);
}

bool drawingHitsStagePoint(const MovieClip& clip, double x, double y) {
  if (clip.removed || clip.drawing.records.records.empty() || !stageToLocal(clip, x, y)) return false;
  return clip.drawing.withStroke.contains(x, y) && outlineContains(buildHitOutline(clip.drawing.records, false), x, y);
}

bool maskHitsStagePoint(const MovieClip& mask, double x, double y) {
  if (mask.removed || !stageToLocal(mask, x, y)) return false;
  return localHits(mask, x, y, false, 0);
}

bool clipHitsStagePoint(const MovieClip& clip, double x, double y, bool visibleOnly) {
  // A clip that masks another by setMask is only the other's outline, nothing to hit.
  if (clip.removed || clip.isScriptMask()) return false;
  if (!stageToLocal(clip, x, y)) return false;
  return localHits(clip, x, y, visibleOnly, 0);
}

bool hiddenByMask(const MovieClip& parent, const MovieClip& child, double x, double y) {
  for (auto& [d, sib] : parent.children) {
    if (d >= child.depth) break;
    if (sib->isClipMask && !sib->removed && child.depth <= sib->clipDepth && !maskHitsStagePoint(*sib, x, y))
      return true;
  }
  return child.maskClip && !child.maskClip->removed && !maskHitsStagePoint(*child.maskClip, x, y);
}

namespace {

MovieClip* topmostShownIn(MovieClip* c, double x, double y, const MovieClip* skip, int nesting) {
  if (nesting > 256) return nullptr;
  for (auto it = c->children.rbegin(); it != c->children.rend(); ++it) {
    MovieClip* ch = it->second;
    if (ch == skip || ch->removed || !ch->visible || ch->isClipMask || ch->isScriptMask() ||
        hiddenByMask(*c, *ch, x, y))
      continue;
    if (ch->displayKind == MovieClip::Clip) {
      if (MovieClip* inner = topmostShownIn(ch, x, y, skip, nesting + 1)) return inner;
      if (drawingHitsStagePoint(*ch, x, y)) return ch;
      continue;
    }
    if (clipHitsStagePoint(*ch, x, y, true)) return ch->displayKind == MovieClip::Shape ? c : ch;
  }
  return nullptr;
}

}  // namespace

MovieClip* topmostShownIn(MovieClip* c, double x, double y, const MovieClip* skip) {
  return topmostShownIn(c, x, y, skip, 0);
}

}  // namespace nlx::movie
