// MovieClip and its prototype's methods.
#include <cmath>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "display/player_impl.h"
#include "display_object_natives.h"
#include "class_installers.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Str;
using avm1::Value;
using avm1::Vm;

namespace {

PlayerImpl* g_player = nullptr;  // set per call through the clip itself

MovieClip* clipOf(Object* o) { return o && o->isDisplayObject() ? static_cast<MovieClip*>(o) : nullptr; }

bool mcPlay(Vm&, Object* self, Args, Value&) { if (auto* c = clipOf(self)) c->playing = true; return true; }
bool mcStop(Vm&, Object* self, Args, Value&) { if (auto* c = clipOf(self)) c->playing = false; return true; }

bool gotoImpl(Vm& vm, Object* self, Args a, bool play) {
  MovieClip* c = clipOf(self);
  if (!c || !c->player || a.size() == 0) return true;
  int f = c->player->resolveFrame(c, a[0], 0);
  if (f >= 0) c->player->gotoFrameIndex(c, f, play);
  return true;
}
bool mcGotoAndPlay(Vm& vm, Object* self, Args a, Value&) { return gotoImpl(vm, self, a, true); }
bool mcGotoAndStop(Vm& vm, Object* self, Args a, Value&) { return gotoImpl(vm, self, a, false); }
bool mcNextFrame(Vm&, Object* self, Args, Value&) { if (auto* c = clipOf(self)) c->player->nextFrame(c); return true; }
bool mcPrevFrame(Vm&, Object* self, Args, Value&) { if (auto* c = clipOf(self)) c->player->prevFrame(c); return true; }

bool mcCreateEmptyMovieClip(Vm& vm, Object* self, Args a, Value& r) {
  MovieClip* c = clipOf(self);
  if (!c || a.size() < 2) return true;
  int depth = vm.toInt(a[1]);
  if (!isScriptDepth(depth)) return true;
  MovieClip* n = c->player->createClip(c, c->player->movieOf(c), 0, depth, vm.atom(vm.toStr(a[0])));
  n->displayKind = MovieClip::Clip;
  n->currentFrame = -1;  // reads 0 until the clip's first tick
  r = Value::object(n);
  return true;
}

bool mcCreateTextField(Vm& vm, Object* self, Args a, Value& r) {
  MovieClip* c = clipOf(self);
  if (!c || a.size() < 6) return true;
  MovieClip* n = c->player->createClip(c, c->player->movieOf(c), 0, vm.toInt(a[1]), vm.atom(vm.toStr(a[0])));
  n->displayKind = MovieClip::Text;
  n->proto = c->player->textFieldProto;
  auto twips = [&](const Value& v) {
    double d = vm.toNumber(v);
    return std::isfinite(d) ? std::trunc(d * 20) : 0.0;
  };
  n->xTwips = twips(a[2]);
  n->yTwips = twips(a[3]);
  n->textState.widthTwips = std::max(0.0, twips(a[4]));
  n->textState.heightTwips = std::max(0.0, twips(a[5]));
  if (vm.swfVersion >= 8) r = Value::object(n);
  return true;
}

bool mcAttachMovie(Vm& vm, Object* self, Args a, Value& r) {
  MovieClip* c = clipOf(self);
  if (!c || a.size() < 3) return true;
  const MovieDef& m = c->player->movieOf(c);
  auto it = m.exports.find(avm1::foldText(vm.toText(a[0])));
  if (it == m.exports.end()) return true;
  int depth = vm.toInt(a[2]);
  if (!isScriptDepth(depth)) return true;
  MovieClip* n = c->player->createClip(c, m, it->second, depth, vm.atom(vm.toStr(a[1])));
  Object* init = a[3].asObject();
  c->player->initClip(n, true, init ? init : vm.newObject());
  r = Value::object(n);
  return true;
}

bool mcDuplicateMovieClip(Vm& vm, Object* self, Args a, Value& r) {
  MovieClip* c = clipOf(self);
  if (!c || !c->parent || a.size() < 2 || !isScriptDepth(vm.toInt(a[1]))) return true;
  c->player->cloneSprite(vm, c, vm.toText(a[0]), vm.toInt(a[1]));
  auto it = c->parent->children.find(vm.toInt(a[1]));
  if (it != c->parent->children.end()) r = Value::object(it->second);
  return true;
}

// Script numbers become depths the way the player wraps them to 32 bits.
int wrapToInt32(double d) {
  if (!std::isfinite(d)) return 0;
  double t = std::fmod(std::trunc(d), 4294967296.0);
  if (t < 0) t += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(t));
}

bool mcSwapDepths(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = clipOf(self);
  if (!c || !c->parent || a.size() == 0) return true;
  MovieClip* p = c->parent;
  int target;
  // A clip, a target path naming one from this clip, or a depth (NaN is 0).
  MovieClip* named = clipOf(a[0].asObject());
  if (!named && a[0].isString()) named = clipOf(vm.resolveTargetPath(c, a[0].s->text));
  if (named) {
    if (named->parent != p) return true;
    target = named->depth;
  } else {
    if (a[0].isUndefined()) return true;
    target = wrapToInt32(vm.toNumber(a[0]));
  }
  if (target < kMinScriptDepth || target > kMaxScriptDepth || target == c->depth) return true;
  auto it = p->children.find(target);
  MovieClip* other = it != p->children.end() ? it->second : nullptr;
  p->children.erase(c->depth);
  if (other) { other->depth = c->depth; p->children[other->depth] = other; other->scriptMoved = true; }
  c->depth = target;
  c->scriptMoved = true;
  p->children[target] = c;
  return true;
}

bool mcNextHighestDepth(Vm&, Object* self, Args, Value& r) {
  MovieClip* c = clipOf(self);
  if (!c) return true;
  int d = 0;
  if (!c->children.empty()) d = std::max(0, c->children.rbegin()->first + 1);
  r = Value::number(d);
  return true;
}

bool mcInstanceAtDepth(Vm& vm, Object* self, Args a, Value& r) {
  MovieClip* c = clipOf(self);
  if (!c) return true;
  auto it = c->children.find(vm.toInt(a[0]));
  if (it != c->children.end()) r = Value::object(it->second);
  return true;
}

bool mcGetBounds(Vm& vm, Object* self, Args, Value& r) {
  Object* o = vm.newObject();
  MovieClip* c = clipOf(self);
  double x = c ? c->xTwips / 20.0 : 0, y = c ? c->yTwips / 20.0 : 0;
  bool empty = true;
  double v = empty ? 6710886.35 : 0;
  vm.setMember(o, vm.atom(u"xMin"), Value::number(empty ? v : x));
  vm.setMember(o, vm.atom(u"xMax"), Value::number(empty ? v : x));
  vm.setMember(o, vm.atom(u"yMin"), Value::number(empty ? v : y));
  vm.setMember(o, vm.atom(u"yMax"), Value::number(empty ? v : y));
  r = Value::object(o);
  return true;
}

bool mcFalse(Vm&, Object*, Args, Value& r) { r = Value::boolean(false); return true; }
// Movies are read whole: what is loaded is all there is.
bool mcBytes(Vm&, Object* self, Args, Value& r) {
  MovieClip* c = clipOf(self);
  r = Value::number(c && c->def ? c->def->byteLength : 0);
  return true;
}

// setMask(clip or path): the clip shows only where its mask draws; null, undefined or
// an unknown target takes the mask away.
bool mcSetMask(Vm& vm, Object* self, Args a, Value& r) {
  MovieClip* c = clipOf(self);
  if (!c) return true;
  MovieClip* mask = nullptr;
  if (a.size() > 0) {
    if (a[0].isObject()) mask = clipOf(a[0].asObject());
    else if (a[0].isString()) mask = clipOf(vm.resolveTargetPath(c, vm.toText(a[0])));
  }
  c->maskClip = mask != c ? mask : nullptr;
  if (c->maskClip) c->maskClip->masking = c;
  r = Value::boolean(true);
  return true;
}

bool mcUnloadMovie(Vm& vm, Object* self, Args, Value&) {
  MovieClip* c = clipOf(self);
  if (!c) return true;
  std::vector<int> depths;
  for (auto& [d, ch] : c->children) depths.push_back(d);
  for (int d : depths) c->player->removeChild(c, d);
  c->def = nullptr;
  return true;
}

bool mcGetURL(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = clipOf(self);
  if (c) c->player->getURL(vm, c, vm.toText(a[0]), a.size() > 1 ? vm.toText(a[1]) : u"", 0, false, false);
  return true;
}

// Applies a clip's own placement (scale, rotation, then offset) to a point, or undoes it.
void placePoint(const MovieClip& c, double& x, double& y, bool inverse) {
  double r = c.rotation * M_PI / 180, sx = c.xscale / 100, sy = c.yscale / 100;
  double a = sx * std::cos(r), b = sx * std::sin(r), cc = -sy * std::sin(r), d = sy * std::cos(r);
  double tx = c.xTwips / 20.0, ty = c.yTwips / 20.0;
  if (!inverse) {
    double nx = a * x + cc * y + tx, ny = b * x + d * y + ty;
    x = nx; y = ny;
    return;
  }
  double det = a * d - b * cc;
  if (det == 0) return;
  double px = x - tx, py = y - ty;
  x = (d * px - cc * py) / det;
  y = (-b * px + a * py) / det;
}

// localToGlobal(point) / globalToLocal(point): rewrite the point's x and y in place.
bool pointImpl(Vm& vm, Object* self, Args a, bool toGlobal) {
  MovieClip* c = clipOf(self);
  Object* pt = a.size() ? a[0].asObject() : nullptr;
  if (!c || !pt) return true;
  Value vx, vy;
  if (!vm.getMember(pt, vm.atom(u"x"), vx) || !vm.getMember(pt, vm.atom(u"y"), vy)) return true;
  if (!vx.isNumber() || !vy.isNumber()) return true;
  double x = vx.n, y = vy.n;
  std::vector<MovieClip*> chain;
  for (MovieClip* m = c; m->parent; m = m->parent) chain.push_back(m);
  if (toGlobal) {
    for (MovieClip* m : chain) placePoint(*m, x, y, false);
  } else {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) placePoint(**it, x, y, true);
  }
  vm.setMember(pt, vm.atom(u"x"), Value::number(x));
  vm.setMember(pt, vm.atom(u"y"), Value::number(y));
  return true;
}
bool mcLocalToGlobal(Vm& vm, Object* self, Args a, Value&) { return pointImpl(vm, self, a, true); }
bool mcGlobalToLocal(Vm& vm, Object* self, Args a, Value&) { return pointImpl(vm, self, a, false); }

}  // namespace

void installMovieClipClass(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* proto = vm.newObject();
  p.movieClipProto = proto;
  auto* ctor = vm.newNative(displayObjectNothing, proto);
  struct M { const char16_t* name; avm1::NativeFn fn; };
  M methods[] = {
      {u"play", mcPlay}, {u"stop", mcStop}, {u"gotoAndPlay", mcGotoAndPlay}, {u"gotoAndStop", mcGotoAndStop},
      {u"nextFrame", mcNextFrame}, {u"prevFrame", mcPrevFrame}, {u"getDepth", displayObjectDepth},
      {u"createEmptyMovieClip", mcCreateEmptyMovieClip},
      {u"createTextField", mcCreateTextField}, {u"attachMovie", mcAttachMovie},
      {u"duplicateMovieClip", mcDuplicateMovieClip}, {u"removeMovieClip", removeDisplayObject},
      {u"swapDepths", mcSwapDepths}, {u"getNextHighestDepth", mcNextHighestDepth},
      {u"getInstanceAtDepth", mcInstanceAtDepth}, {u"getBounds", mcGetBounds}, {u"getRect", mcGetBounds},
      {u"hitTest", mcFalse}, {u"localToGlobal", mcLocalToGlobal}, {u"globalToLocal", mcGlobalToLocal},
      {u"getBytesLoaded", mcBytes}, {u"getBytesTotal", mcBytes},
      {u"unloadMovie", mcUnloadMovie}, {u"getURL", mcGetURL}, {u"setMask", mcSetMask},
      {u"lineStyle", displayObjectNothing}, {u"beginFill", displayObjectNothing},
      {u"beginGradientFill", displayObjectNothing}, {u"moveTo", displayObjectNothing},
      {u"lineTo", displayObjectNothing}, {u"curveTo", displayObjectNothing}, {u"endFill", displayObjectNothing},
      {u"clear", displayObjectNothing}, {u"loadVariables", displayObjectNothing},
      {u"attachAudio", displayObjectNothing}};
  for (auto& m : methods) vm.defineMethod(proto, m.name, m.fn, avm1::kDontEnum);
  installClipGeometry(p, proto);
  installClipDrawing(p, proto);
  installClipBlendMode(p, proto);
  installClipDrag(p, proto);
  vm.defineValue(vm.global, u"MovieClip", Value::object(ctor), avm1::kDontEnum);
  vm.defineValue(proto, u"useHandCursor", Value::boolean(true), avm1::kDontEnum);
  vm.defineValue(proto, u"enabled", Value::boolean(true), avm1::kDontEnum);
  (void)g_player;
}

}  // namespace nlx::movie
