#include "inert_class.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

Completion nothing(NativeCall& nc, Args, Value& r) {
  r = Value();
  return Completion::Normal;
}
Completion refuse(NativeCall& nc, Args, Value& r) {
  r = Value::boolean(false);
  return Completion::Normal;
}

}  // namespace

Completion noDevice(NativeCall& nc, Args, Value& r) {
  r = Value::null();
  return Completion::Normal;
}

Object* inertClass(Vm& vm, const char16_t* name, std::initializer_list<const char16_t*> methods,
                   std::initializer_list<const char16_t*> refused) {
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(nothing, proto);
  for (const char16_t* m : methods) vm.defineMethod(proto, m, nothing);
  for (const char16_t* m : refused) vm.defineMethod(proto, m, refuse);
  vm.defineValue(vm.global, name, Value::object(ctor), avm1::kDontEnum);
  return ctor;
}

}  // namespace nlx::movie
