// flash.text.TextRenderer: the switches for advanced anti-aliasing. Text is drawn by the
// player's own rasteriser, which has no such tables, so the settings are only kept.
#include "avm1/vm.h"
#include "class_installers.h"
#include "geom_ops.h"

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
}  // namespace

void installTextRendererClass(Vm& vm) {
  Object* text = flashPackage(vm, u"text");
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(nothing, proto);
  vm.defineMethod(ctor, u"setAdvancedAntialiasingTable", nothing);
  vm.defineValue(ctor, u"maxLevel", Value::number(4), avm1::kDontDelete);
  vm.defineValue(ctor, u"displayMode", vm.atomValue(u"default"), avm1::kDontDelete);
  vm.defineValue(text, u"TextRenderer", Value::object(ctor), 0);
}

}  // namespace nlx::movie
