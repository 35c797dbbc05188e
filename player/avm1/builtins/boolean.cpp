// Boolean: the wrapper class.
#include "avm1/builtin_types.h"
#include "builtin_installers.h"

namespace nlx::avm1 {

namespace {

Completion booleanCall(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  // Called without an argument (not under `new`) Boolean gives undefined.
  if (a.size() == 0) {
    ret = Value();
    return Completion::Normal;
  }
  ret = Value::boolean(vm.toBoolean(a[0]));
  return Completion::Normal;
}

Completion booleanConstruct(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Value v = Value::boolean(a.size() > 0 && vm.toBoolean(a[0]));
  ret = Value::object(
      vm.heap.make<PrimitiveObject>(self && self->proto ? self->proto : vm.booleanProto, ObjKind::Boolean, v));
  return Completion::Normal;
}

Completion booleanToString(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Value p;
  if (self && self->kind == ObjKind::Boolean && self->primitive(p)) ret = Value::string(p.b ? vm.s_true : vm.s_false);
  else ret = vm.atomValue(u"[object Object]");
  return Completion::Normal;
}

}  // namespace

void installBooleanBuiltins(Vm& vm) {
  Object* bp = vm.heap.make<PrimitiveObject>(vm.objectProto, ObjKind::Boolean, Value::boolean(false));
  vm.booleanProto = bp;
  FunctionObject* bc = vm.newNative(booleanCall, bp);
  vm.booleanCtor = bc;
  bc->nativeConstruct = booleanConstruct;
  vm.defineMethod(bp, u"toString", booleanToString);
  vm.defineMethod(bp, u"valueOf", primitiveValueOf);
  vm.defineValue(vm.global, u"Boolean", Value::object(bc), kDontEnum);
}

}  // namespace nlx::avm1
