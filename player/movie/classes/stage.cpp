// Stage: scale mode, alignment, display state and size as scripts read and set them, and
// the onResize / onFullScreen messages to its listeners.
#include "stage.h"
#include "as_broadcaster.h"
#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "class_installers.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

void movieSize(const PlayerImpl& p, double& w, double& h) {
  w = 550;
  h = 400;
  if (!p.stageMovie) return;
  const swf::Rect& r = p.stageMovie->frameRect;
  w = (r.xMax - r.xMin) / 20.0;
  h = (r.yMax - r.yMin) / 20.0;
}

// Without scaling the stage is as large as the window; otherwise it keeps the movie's size.
void stageSize(const PlayerImpl& p, double& w, double& h) {
  movieSize(p, w, h);
  if (p.stage.scaleMode == u"noScale" && p.stage.viewportWidth > 0) {
    w = p.stage.viewportWidth;
    h = p.stage.viewportHeight;
  }
}

// Calls `method` on every listener of the Stage object, as broadcastMessage does.
void broadcastStage(PlayerImpl& p, const char16_t* method, Args args) {
  if (!p.vm || !p.stageObject) return;
  Vm& vm = *p.vm;
  Value l = vm.getOwnValue(p.stageObject, u"_listeners");
  Object* lo = l.asObject();
  if (!lo || lo->kind != avm1::ObjKind::Array) return;
  std::vector<Value> list = static_cast<avm1::ArrayObject*>(lo)->items;
  avm1::Str* name = vm.atom(method);
  for (auto& v : list) {
    Object* o = vm.toObject(v);
    Value ret;
    if (o && !vm.callMethod(o, name, args, ret)) break;
  }
}

void setViewportSize(PlayerImpl& p, double w, double h) {
  double ow, oh;
  stageSize(p, ow, oh);
  p.stage.viewportWidth = w;
  p.stage.viewportHeight = h;
  double nw, nh;
  stageSize(p, nw, nh);
  if (nw != ow || nh != oh) broadcastStage(p, u"onResize", Args{});
}

// Names are matched without regard to case; anything else means showAll.
void setStageScaleMode(PlayerImpl& p, const std::u16string& name) {
  std::u16string v = avm1::foldText(name);
  std::u16string mode = u"showAll";
  for (const char16_t* m : {u"showAll", u"exactFit", u"noBorder", u"noScale"})
    if (v == avm1::foldText(m)) mode = m;
  double ow, oh;
  stageSize(p, ow, oh);
  p.stage.scaleMode = mode;
  double nw, nh;
  stageSize(p, nw, nh);
  if (nw != ow || nh != oh) broadcastStage(p, u"onResize", Args{});
}

namespace {
constexpr char16_t kAlignLetters[] = u"LTRB";
}  // namespace

std::u16string stageAlignText(const PlayerImpl& p) {
  std::u16string out;
  for (int i = 0; i < 4; ++i)
    if (p.stage.align & (1 << i)) out.push_back(kAlignLetters[i]);
  return out;
}

// Any of the letters L, T, R and B, in any case and order, among other characters.
void setStageAlign(PlayerImpl& p, const std::u16string& letters) {
  int flags = 0;
  for (char16_t c : letters) {
    char16_t u = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    for (int i = 0; i < 4; ++i)
      if (u == kAlignLetters[i]) flags |= 1 << i;
  }
  p.stage.align = flags;
}

namespace {

Completion getWidth(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  double w = 550, h = 400;
  if (PlayerImpl* p = playerOf(vm)) stageSize(*p, w, h);
  r = Value::number(w);
  return Completion::Normal;
}

Completion getHeight(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  double w = 550, h = 400;
  if (PlayerImpl* p = playerOf(vm)) stageSize(*p, w, h);
  r = Value::number(h);
  return Completion::Normal;
}

Completion getScaleMode(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  PlayerImpl* p = playerOf(vm);
  r = vm.strValue(p ? p->stage.scaleMode : u"showAll");
  return Completion::Normal;
}

Completion setScaleMode(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  PlayerImpl* p = playerOf(vm);
  if (!p || a.size() == 0) return Completion::Normal;
  setStageScaleMode(*p, vm.toText(a[0]));
  return Completion::Normal;
}

Completion getAlign(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  PlayerImpl* p = playerOf(vm);
  r = vm.strValue(p ? stageAlignText(*p) : std::u16string());
  return Completion::Normal;
}

Completion setAlign(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  PlayerImpl* p = playerOf(vm);
  if (!p || a.size() == 0) return Completion::Normal;
  setStageAlign(*p, vm.toText(a[0]));
  return Completion::Normal;
}

Completion getDisplayState(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  PlayerImpl* p = playerOf(vm);
  r = vm.strValue(p && p->stage.fullScreen ? u"fullScreen" : u"normal");
  return Completion::Normal;
}

// "normal" or "fullScreen" in any case; a change is told to the listeners at once.
Completion setDisplayState(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  PlayerImpl* p = playerOf(vm);
  if (!p || a.size() == 0) return Completion::Normal;
  std::u16string v = avm1::foldText(vm.toText(a[0]));
  bool full;
  if (v == u"normal") full = false;
  else if (v == u"fullscreen") full = true;
  else return Completion::Normal;
  if (full == p->stage.fullScreen) return Completion::Normal;
  p->stage.fullScreen = full;
  Value arg = Value::boolean(full);
  broadcastStage(*p, u"onFullScreen", Args{&arg, 1});
  return Completion::Normal;
}

}  // namespace

void installStage(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* stage = vm.newObject();
  makeBroadcaster(vm, stage);
  constexpr uint16_t kFlags = avm1::kDontEnum | avm1::kDontDelete;
  vm.defineAccessor(stage, u"width", getWidth, nullptr, kFlags);
  vm.defineAccessor(stage, u"height", getHeight, nullptr, kFlags);
  vm.defineAccessor(stage, u"scaleMode", getScaleMode, setScaleMode, kFlags);
  vm.defineAccessor(stage, u"align", getAlign, setAlign, kFlags);
  vm.defineAccessor(stage, u"displayState", getDisplayState, setDisplayState, kFlags);
  vm.defineValue(stage, u"showMenu", Value::boolean(true), avm1::kDontEnum);
  vm.defineValue(vm.global, u"Stage", Value::object(stage), avm1::kDontEnum);
  p.stageObject = stage;
}

}  // namespace nlx::movie
