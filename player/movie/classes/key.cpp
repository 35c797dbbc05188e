// Key: the key code constants and a broadcaster for key listeners. The headless player
// sees no keyboard of its own, so no key reads as down.
#include "as_broadcaster.h"
#include "class_installers.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Value;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Vm;

namespace {

Completion returnZero(NativeCall& nc, Args, Value& r) { r = Value::number(0); return Completion::Normal; }
Completion returnFalse(NativeCall& nc, Args, Value& r) { r = Value::boolean(false); return Completion::Normal; }

}  // namespace

void installKey(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* key = vm.newObject();
  makeBroadcaster(vm, key);
  vm.defineMethod(key, u"isDown", returnFalse);
  vm.defineMethod(key, u"isToggled", returnFalse);
  vm.defineMethod(key, u"getCode", returnZero);
  vm.defineMethod(key, u"getAscii", returnZero);
  struct K { const char16_t* n; int c; };
  for (K k : {K{u"BACKSPACE", 8}, K{u"CAPSLOCK", 20}, K{u"CONTROL", 17}, K{u"DELETEKEY", 46}, K{u"DOWN", 40},
              K{u"END", 35}, K{u"ENTER", 13}, K{u"ESCAPE", 27}, K{u"HOME", 36}, K{u"INSERT", 45}, K{u"LEFT", 37},
              K{u"PGDN", 34}, K{u"PGUP", 33}, K{u"RIGHT", 39}, K{u"SHIFT", 16}, K{u"SPACE", 32}, K{u"TAB", 9},
              K{u"UP", 38}, K{u"ALT", 18}})
    vm.defineValue(key, k.n, Value::number(k.c));
  vm.defineValue(vm.global, u"Key", Value::object(key), avm1::kDontEnum);
  p.keyObject = key;
}

}  // namespace nlx::movie
