// The flash.* package objects the SWF 8 classes live in.
#include "class_installers.h"

namespace nlx::movie {

using avm1::Object;
using avm1::Value;
using avm1::Vm;

Object* flashPackage(Vm& vm, const char16_t* name) {
  Object* flash = vm.getOwnValue(vm.global, u"flash").asObject();
  if (!flash) {
    flash = vm.newObject();
    // The flash.* packages came with SWF 8; older movies do not see them.
    vm.defineValue(vm.global, u"flash", Value::object(flash), avm1::kDontEnum | avm1::kVersion8);
  }
  Object* package = vm.getOwnValue(flash, name).asObject();
  if (!package) {
    package = vm.newObject();
    vm.defineValue(flash, name, Value::object(package), 0);
  }
  return package;
}

}  // namespace nlx::movie
