// Error: message, name and toString.
#include "avm1/builtin_types.h"
#include "builtin_installers.h"

namespace nlx::avm1 {

namespace {

Completion errorCtor(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Object* o = self && self->kind == ObjKind::Plain && self != vm.global ? self : vm.newObject(vm.errorProto);
  if (a.size() > 0 && !a[0].isUndefined()) vm.setMember(o, vm.s_message, a[0]);
  ret = Value::object(o);
  return Completion::Normal;
}

Completion errorToString(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Value m;
  if (!self || !vm.getMember(self, vm.s_message, m)) return vm.throwing ? Completion::Throw : Completion::Normal;
  ret = Value::string(vm.toStr(m));
  return Completion::Normal;
}

}  // namespace

void installErrorBuiltins(Vm& vm) {
  Object* proto = vm.newObject();
  vm.errorProto = proto;
  FunctionObject* ctor = vm.newNative(errorCtor, proto);
  // The prototype's members are plain properties, and toString carries a prototype of its
  // own, as a function the player defines in script does.
  vm.defineValue(proto, u"message", vm.atomValue(u"Error"), 0);
  vm.defineValue(proto, u"name", vm.atomValue(u"Error"), 0);
  vm.defineValue(proto, u"toString", Value::object(vm.newNative(errorToString, vm.newObject())), 0);
  vm.defineValue(vm.global, u"Error", Value::object(ctor), kDontEnum);
}

}  // namespace nlx::avm1
