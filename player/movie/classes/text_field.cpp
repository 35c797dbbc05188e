// TextField: its constructor and prototype, with the text format methods, the field's
// listeners and the StyleSheet class under it.
#include "class_installers.h"
#include "display/clip.h"
#include "display/player_impl.h"
#include "display_object_natives.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

// addListener and removeListener: AsBroadcaster's, on a listener list the field makes
// on first use. Its listeners hear onChanged as the field's own handler does.
Completion listenerCall(NativeCall& nc, Args a, Value& r, const char16_t* method) {
  Vm& vm = nc.vm;
  r = Value::boolean(false);
  Object* self = nc.self;
  if (!self || !self->isDisplayObject()) return Completion::Normal;
  Value list;
  NLX_TRY(vm.getMember(self, vm.atom(u"_listeners"), list));
  if (!list.isObject()) vm.defineValue(self, u"_listeners", Value::object(vm.newArray()), avm1::kDontEnum);
  Value fn;
  if (Object* b = vm.getOwnValue(vm.global, u"AsBroadcaster").asObject()) NLX_TRY(vm.getMember(b, vm.atom(method), fn));
  if (!fn.isObject() || !fn.o->isCallable()) return Completion::Normal;
  return vm.call(fn, self, a, r);
}

// removeTextField removes text fields only; removeMovieClip takes any display object.
Completion tfRemoveTextField(NativeCall& nc, Args a, Value& r) {
  Object* self = nc.self;
  if (!self || !self->isDisplayObject() || static_cast<MovieClip*>(self)->displayKind != MovieClip::Text)
    return Completion::Normal;
  return removeDisplayObject(nc, a, r);
}

Completion tfAddListener(NativeCall& nc, Args a, Value& r) { return listenerCall(nc, a, r, u"addListener"); }
Completion tfRemoveListener(NativeCall& nc, Args a, Value& r) { return listenerCall(nc, a, r, u"removeListener"); }

}  // namespace

void installTextFieldClass(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* tproto = vm.newObject();
  p.textFieldProto = tproto;
  auto* tctor = vm.newNative(displayObjectNothing, tproto);
  vm.defineMethod(tproto, u"toString", displayObjectToString, avm1::kDontEnum);
  vm.defineMethod(tproto, u"removeTextField", tfRemoveTextField, avm1::kDontEnum);
  vm.defineMethod(tproto, u"getDepth", displayObjectDepth, avm1::kDontEnum);
  vm.defineMethod(tproto, u"addListener", tfAddListener, avm1::kDontEnum);
  vm.defineMethod(tproto, u"removeListener", tfRemoveListener, avm1::kDontEnum);
  installTextFormat(p, tproto);
  vm.defineValue(vm.global, u"TextField", Value::object(tctor), avm1::kDontEnum);
  installStyleSheetClass(vm, tctor);
}

}  // namespace nlx::movie
