// Accessibility. No screen reader is attached to the projector's stage, so it reports
// itself inactive; requests to it are accepted and change nothing.
#include "class_installers.h"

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

void installAccessibility(Vm& vm) {
  Object* acc = vm.newObject();
  vm.defineMethod(acc, u"isActive", refuse);
  vm.defineMethod(acc, u"sendEvent", nothing);
  vm.defineMethod(acc, u"updateProperties", nothing);
  vm.defineValue(vm.global, u"Accessibility", Value::object(acc), avm1::kDontEnum);
}

}  // namespace nlx::movie
