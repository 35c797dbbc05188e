// System: capabilities as the projector's player reports them, System.security, and
// the host clipboard, and the settings calls, which change nothing here.
#include "class_installers.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

Completion nothing(NativeCall& nc, Args, Value&) { return Completion::Normal; }

// System.setClipboard(text): the host's clipboard takes the text.
Completion setClipboard(NativeCall& nc, Args a, Value& r) {
  PlayerImpl* p = playerOf(nc);
  r = Value::boolean(false);
  if (!p || a.size() == 0 || !p->owner_.onClipboardWrite) return Completion::Normal;
  std::u16string text = nc.vm.toText(a[0]);
  NLX_TRY(nc.vm.pending());
  p->owner_.onClipboardWrite(text);
  r = Value::boolean(true);
  return Completion::Normal;
}

}  // namespace

Object* installSystem(Vm& vm) {
  Object* system = vm.newObject();
  Object* caps = vm.newObject();
  vm.defineValue(caps, u"os", vm.atomValue(u"Windows XP"), avm1::kDontDelete);
  vm.defineValue(caps, u"version", vm.atomValue(u"WIN 9,0,115,0"), avm1::kDontDelete);
  vm.defineValue(caps, u"playerType", vm.atomValue(u"ActiveX"), avm1::kDontDelete);
  vm.defineValue(caps, u"manufacturer", vm.atomValue(u"Adobe Windows"), avm1::kDontDelete);
  vm.defineValue(caps, u"language", vm.atomValue(u"en"), avm1::kDontDelete);
  vm.defineValue(caps, u"screenResolutionX", Value::number(1024), avm1::kDontDelete);
  vm.defineValue(caps, u"screenResolutionY", Value::number(768), avm1::kDontDelete);
  vm.defineValue(caps, u"hasAudio", Value::boolean(true), avm1::kDontDelete);
  vm.defineValue(caps, u"isDebugger", Value::boolean(false), avm1::kDontDelete);
  vm.defineValue(system, u"capabilities", Value::object(caps), avm1::kDontDelete);
  vm.defineValue(system, u"useCodepage", Value::boolean(false), avm1::kDontDelete);
  vm.defineMethod(system, u"setClipboard", setClipboard);
  vm.defineMethod(system, u"showSettings", nothing);
  Object* security = vm.newObject();
  vm.defineMethod(security, u"allowDomain", nothing);
  vm.defineMethod(security, u"allowInsecureDomain", nothing);
  vm.defineMethod(security, u"loadPolicyFile", nothing);
  vm.defineValue(system, u"security", Value::object(security), avm1::kDontDelete);
  vm.defineValue(vm.global, u"System", Value::object(system), avm1::kDontEnum);
  return system;
}

}  // namespace nlx::movie
