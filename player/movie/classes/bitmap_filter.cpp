// flash.filters and its BitmapFilter base, which every filter class's prototype inherits
// from.
#include "class_installers.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

Completion baseClone(NativeCall& nc, Args, Value&) { return Completion::Normal; }

}  // namespace

void installFilterClasses(Vm& vm) {
  Object* filters = flashPackage(vm, u"filters");
  Object* baseProto = vm.newObject();
  auto* base = vm.newNative(baseClone, baseProto);
  vm.defineMethod(baseProto, u"clone", baseClone, 0);
  vm.defineValue(filters, u"BitmapFilter", Value::object(base), 0);
  installDisplacementMapFilter(vm, filters, baseProto);
  installSettingsFilterClasses(vm, filters, baseProto);
}

}  // namespace nlx::movie
