// Mouse: a broadcaster for mouse listeners; show and hide set whether the host draws the
// pointer over the movie.
#include "as_broadcaster.h"
#include "class_installers.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

// Both answer 1 when the pointer was showing before the call, 0 when it was hidden.
Completion setPointerHidden(NativeCall& nc, Value& r, bool hidden) {
  PlayerImpl* p = playerOf(nc);
  bool wasHidden = p && p->mouse.cursorHidden;
  if (p) p->mouse.cursorHidden = hidden;
  r = Value::number(wasHidden ? 0 : 1);
  return Completion::Normal;
}
Completion mouseShow(NativeCall& nc, Args, Value& r) { return setPointerHidden(nc, r, false); }
Completion mouseHide(NativeCall& nc, Args, Value& r) { return setPointerHidden(nc, r, true); }

}  // namespace

void installMouse(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* mouse = vm.newObject();
  makeBroadcaster(vm, mouse);
  vm.defineMethod(mouse, u"show", mouseShow);
  vm.defineMethod(mouse, u"hide", mouseHide);
  sealBuiltInObject(vm, mouse);
  vm.defineValue(vm.global, u"Mouse", Value::object(mouse), avm1::kDontEnum);
  p.mouseObject = mouse;
}

}  // namespace nlx::movie
