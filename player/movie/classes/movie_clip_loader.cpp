// MovieClipLoader, and MovieClip.loadMovie: loads into clips and levels, with the loader's
// listeners told how each went.
#include "avm1/builtin_types.h"
#include "class_installers.h"
#include "display/clip_loader.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

Completion mclCtor(NativeCall& nc, Args, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!self) return Completion::Normal;
  Value init = vm.getOwnValue(vm.global, u"AsBroadcaster");
  if (Object* bc = init.asObject()) {
    Value arg = Value::object(self), r;
    vm.callMethod(bc, vm.atom(u"initialize"), Args{&arg, 1}, r);
  }
  // The loader hears its own events.
  Value arg = Value::object(self), r;
  vm.callMethod(self, vm.atom(u"addListener"), Args{&arg, 1}, r);
  vm.clearAbort();
  return Completion::Normal;
}

Completion mclLoadClip(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!playerOf(nc) || a.size() < 2) return Completion::Normal;
  r = Value::boolean(false);
  if (!a[0].isString()) return Completion::Normal;
  MovieClip* clip;
  int level;
  if (!loadTarget(*playerOf(nc), vm, a[1], clip, level)) return Completion::Normal;
  r = Value::boolean(queueLoad(*playerOf(nc), self, clip, level, a[0].s->text));
  return Completion::Normal;
}

Completion mclUnloadClip(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  r = Value::boolean(false);
  if (!playerOf(nc) || a.size() < 1) return Completion::Normal;
  MovieClip* clip;
  int level;
  if (!loadTarget(*playerOf(nc), vm, a[0], clip, level)) return Completion::Normal;
  PlayerImpl& p = *playerOf(nc);
  if (!clip) clip = p.asClip(p.level(level));
  if (!clip) return Completion::Normal;
  for (auto& [d, ch] : clip->children) p.unloadClip(ch);
  clip->children.clear();
  clip->def = nullptr;
  r = Value::boolean(true);
  return Completion::Normal;
}

Completion mclGetProgress(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* o = vm.newObject();
  vm.setMember(o, vm.atom(u"bytesLoaded"), Value::number(0));
  vm.setMember(o, vm.atom(u"bytesTotal"), Value::number(0));
  r = Value::object(o);
  return Completion::Normal;
}

Completion mcLoadMovie(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = playerOf(nc) ? playerOf(nc)->asClip(self) : nullptr;
  if (!c || a.size() < 1) return Completion::Normal;
  queueLoad(*playerOf(nc), nullptr, c, c->level, vm.toText(a[0]));
  return Completion::Normal;
}

}  // namespace

void installMovieClipLoader(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(mclCtor, proto);
  vm.defineMethod(proto, u"loadClip", mclLoadClip, avm1::kDontEnum);
  vm.defineMethod(proto, u"unloadClip", mclUnloadClip, avm1::kDontEnum);
  vm.defineMethod(proto, u"getProgress", mclGetProgress, avm1::kDontEnum);
  vm.defineValue(vm.global, u"MovieClipLoader", Value::object(ctor), avm1::kDontEnum);
  vm.defineMethod(p.movieClipProto, u"loadMovie", mcLoadMovie, avm1::kDontEnum);
}

}  // namespace nlx::movie
