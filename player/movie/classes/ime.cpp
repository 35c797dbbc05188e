// System.IME. No input method editor is attached to the projector's stage, so the IME
// reports itself disabled; requests to change it are refused and change nothing.
#include "class_installers.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

Completion refuse(NativeCall& nc, Args, Value& r) {
  r = Value::boolean(false);
  return Completion::Normal;
}
Completion unknownMode(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  r = vm.atomValue(u"UNKNOWN");
  return Completion::Normal;
}

}  // namespace

void installIme(Vm& vm, Object* system) {
  Object* ime = vm.newObject();
  Value init = vm.getOwnValue(vm.global, u"AsBroadcaster");
  if (Object* bc = init.asObject()) {
    Value ignored;
    Value arg = Value::object(ime);
    vm.callMethod(bc, vm.atom(u"initialize"), Args{&arg, 1}, ignored);
  }
  vm.defineMethod(ime, u"getEnabled", refuse);
  vm.defineMethod(ime, u"setEnabled", refuse);
  vm.defineMethod(ime, u"getConversionMode", unknownMode);
  vm.defineMethod(ime, u"setConversionMode", refuse);
  vm.defineMethod(ime, u"setCompositionString", refuse);
  vm.defineMethod(ime, u"doConversion", refuse);
  for (const char16_t* mode : {u"ALPHANUMERIC_FULL", u"ALPHANUMERIC_HALF", u"CHINESE", u"JAPANESE_HIRAGANA",
                               u"JAPANESE_KATAKANA_FULL", u"JAPANESE_KATAKANA_HALF", u"KOREAN", u"UNKNOWN"})
    vm.defineValue(ime, mode, vm.atomValue(mode));
  vm.defineValue(system, u"IME", Value::object(ime));
}

}  // namespace nlx::movie
