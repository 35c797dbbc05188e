// SharedObject, kept in memory for the life of the player: getLocal gives one object per
// name, flush reports success and nothing reaches the disk.
#include "class_installers.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Str;
using avm1::Value;
using avm1::Vm;

namespace {

Completion returnZero(NativeCall& nc, Args, Value& r) {
  r = Value::number(0);
  return Completion::Normal;
}
Completion nothing(NativeCall& nc, Args, Value&) { return Completion::Normal; }

Completion sharedObjectGetLocal(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  // Kept in memory for the life of the player: one object per name.
  Object* store = vm.getOwnValue(vm.extraRoots, u"sharedObjects").asObject();
  if (!store) {
    store = vm.newObject();
    vm.defineValue(vm.extraRoots, u"sharedObjects", Value::object(store));
  }
  Str* name = vm.atom(vm.toStr(a[0]));
  Value existing = vm.getOwnValue(store, name->text);
  if (existing.isObject()) {
    r = existing;
    return Completion::Normal;
  }
  Object* so = vm.newObject(self ? vm.getOwnValue(self, u"prototype").asObject() : nullptr);
  vm.defineValue(so, u"data", Value::object(vm.newObject()), avm1::kDontDelete);
  vm.defineValue(store, name->text, Value::object(so), 0);
  r = Value::object(so);
  return Completion::Normal;
}
Completion soFlush(NativeCall& nc, Args, Value& r) {
  r = Value::boolean(true);
  return Completion::Normal;
}
Completion soClear(NativeCall& nc, Args, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (self) vm.defineValue(self, u"data", Value::object(vm.newObject()), avm1::kDontDelete);
  return Completion::Normal;
}

}  // namespace

void installSharedObject(Vm& vm) {
  Object* soproto = vm.newObject();
  auto* soctor = vm.newNative(nothing, soproto);
  vm.defineMethod(soctor, u"getLocal", sharedObjectGetLocal);
  vm.defineMethod(soproto, u"flush", soFlush);
  vm.defineMethod(soproto, u"clear", soClear);
  vm.defineMethod(soproto, u"getSize", returnZero);
  vm.defineMethod(soproto, u"close", nothing);
  vm.defineValue(vm.global, u"SharedObject", Value::object(soctor), avm1::kDontEnum);
}

}  // namespace nlx::movie
