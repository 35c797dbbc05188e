// Mouse: a broadcaster for mouse listeners; show and hide change nothing here.
#include "as_broadcaster.h"
#include "class_installers.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Value;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Vm;

namespace {

Completion returnZero(NativeCall& nc, Args, Value& r) { r = Value::number(0); return Completion::Normal; }

}  // namespace

void installMouse(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* mouse = vm.newObject();
  makeBroadcaster(vm, mouse);
  vm.defineMethod(mouse, u"show", returnZero);
  vm.defineMethod(mouse, u"hide", returnZero);
  vm.defineValue(vm.global, u"Mouse", Value::object(mouse), avm1::kDontEnum);
  p.mouseObject = mouse;
}

}  // namespace nlx::movie
