// Number: the wrapper class and its constants.
#include <cfloat>
#include <cmath>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "builtin_installers.h"

namespace nlx::avm1 {

namespace {

Completion numberCall(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  ret = Value::number(a.size() > 0 ? vm.toNumber(a[0]) : 0);
  return Completion::Normal;
}

Completion numberConstruct(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Value v = Value::number(a.size() > 0 ? vm.toNumber(a[0]) : 0);
  ret = Value::object(
      vm.heap.make<PrimitiveObject>(self && self->proto ? self->proto : vm.numberProto, ObjKind::Number, v));
  return Completion::Normal;
}

Completion numberToString(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Value p;
  // Anything but a Number wrapper (Number.prototype included) has no number to write.
  if (!self || self->kind != ObjKind::Number || !self->primitive(p)) {
    ret = Value();
    return Completion::Normal;
  }
  int radix = a.size() > 0 && !a[0].isUndefined() ? vm.toInt(a[0]) : 10;
  ret = vm.strValue(numberToRadixText(p.n, radix));
  return Completion::Normal;
}

}  // namespace

Completion primitiveValueOf(NativeCall& nc, Args, Value& ret) {
  Object* self = nc.self;
  Value p;
  if (self && self->primitive(p)) ret = p;
  else ret = Value::object(self);
  return Completion::Normal;
}

void installNumberBuiltins(Vm& vm) {
  // The prototype is a plain object, not a wrapper of 0.
  Object* np = vm.newObject();
  vm.numberProto = np;
  FunctionObject* nc = vm.newNative(numberCall, np);
  vm.numberCtor = nc;
  nc->nativeConstruct = numberConstruct;
  vm.defineMethod(np, u"toString", numberToString);
  vm.defineMethod(np, u"valueOf", primitiveValueOf);
  uint16_t constFlags = kDontEnum | kDontDelete | kReadOnly;
  vm.defineValue(nc, u"MAX_VALUE", Value::number(DBL_MAX), constFlags);
  vm.defineValue(nc, u"MIN_VALUE", Value::number(4.9406564584124654e-324), constFlags);
  vm.defineValue(nc, u"NaN", Value::number(NAN), constFlags);
  vm.defineValue(nc, u"POSITIVE_INFINITY", Value::number(INFINITY), constFlags);
  vm.defineValue(nc, u"NEGATIVE_INFINITY", Value::number(-INFINITY), constFlags);
  vm.defineValue(vm.global, u"Number", Value::object(nc), kDontEnum);

  // Boolean shares valueOf with Number, so it is made here, right after it.
  installBooleanBuiltins(vm);
}

}  // namespace nlx::avm1
