// TextField: its constructor and prototype, with the text format methods and the
// StyleSheet class under it.
#include "class_installers.h"
#include "display/player_impl.h"
#include "display_object_natives.h"

namespace nlx::movie {

using avm1::Object;
using avm1::Value;
using avm1::Vm;

void installTextFieldClass(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* tproto = vm.newObject();
  p.textFieldProto = tproto;
  auto* tctor = vm.newNative(displayObjectNothing, tproto);
  vm.defineMethod(tproto, u"toString", displayObjectToString, avm1::kDontEnum);
  vm.defineMethod(tproto, u"removeTextField", removeDisplayObject, avm1::kDontEnum);
  vm.defineMethod(tproto, u"getDepth", displayObjectDepth, avm1::kDontEnum);
  installTextFormat(p, tproto);
  vm.defineValue(vm.global, u"TextField", Value::object(tctor), avm1::kDontEnum);
  installStyleSheetClass(vm, tctor);
}

}  // namespace nlx::movie
