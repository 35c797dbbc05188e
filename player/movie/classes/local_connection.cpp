// LocalConnection: movies talk to other movies on the same machine through it. A
// projector runs one movie alone, so connect() and send() find no partner: connecting
// is refused and a sent message reaches no one.
#include "avm1/vm.h"
#include "class_installers.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

Completion localConnectionCtor(NativeCall& nc, Args, Value&) { return Completion::Normal; }
Completion domain(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  r = vm.atomValue(u"localhost");
  return Completion::Normal;
}
Completion refuse(NativeCall& nc, Args, Value& r) {
  r = Value::boolean(false);
  return Completion::Normal;
}
Completion nothing(NativeCall& nc, Args, Value& r) {
  r = Value();
  return Completion::Normal;
}

}  // namespace

void installLocalConnectionClass(Vm& vm) {
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(localConnectionCtor, proto);
  vm.defineMethod(proto, u"connect", refuse);
  vm.defineMethod(proto, u"send", refuse);
  vm.defineMethod(proto, u"close", nothing);
  vm.defineMethod(proto, u"domain", domain);
  vm.defineValue(vm.global, u"LocalConnection", Value::object(ctor), avm1::kDontEnum);
}

}  // namespace nlx::movie
