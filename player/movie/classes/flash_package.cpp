// The flash.* package objects the SWF 8 classes live in.
#include "class_installers.h"

namespace nlx::movie {

using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

// The package objects are found by their own slots, whatever version they are hidden from:
// the movie's version must not make a second package that replaces the first.
Object* ownObject(Vm& vm, Object* holder, const char16_t* name) {
  avm1::Property* p = holder->props.find(vm.key(name));
  return p && !p->isAccessor() ? p->value.asObject() : nullptr;
}

}  // namespace

Object* flashPackage(Vm& vm, const char16_t* name) {
  Object* flash = ownObject(vm, vm.global, u"flash");
  if (!flash) {
    flash = vm.newObject();
    // The flash.* packages came with SWF 8; older movies do not see them.
    vm.defineValue(vm.global, u"flash", Value::object(flash), avm1::kDontEnum | avm1::kVersion8);
  }
  Object* package = ownObject(vm, flash, name);
  if (!package) {
    package = vm.newObject();
    vm.defineValue(flash, name, Value::object(package), 0);
  }
  return package;
}

}  // namespace nlx::movie
