// Camera, Microphone, NetStream, Video and XMLSocket. The projector has no capture
// devices, no streaming server and no socket policy to connect under, so these classes
// exist for scripts to find but never produce data: get() finds no device, connect()
// is refused and the playback methods change nothing.
#include "avm1/vm.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

bool nothing(Vm&, Object*, Args, Value& r) { r = Value(); return true; }
bool refuse(Vm&, Object*, Args, Value& r) { r = Value::boolean(false); return true; }
bool noDevice(Vm&, Object*, Args, Value& r) { r = Value::null(); return true; }

// A constructor whose prototype carries `methods`, all doing nothing unless listed in `refused`.
Object* inertClass(Vm& vm, const char16_t* name, std::initializer_list<const char16_t*> methods,
                   std::initializer_list<const char16_t*> refused = {}) {
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(nothing, proto);
  for (const char16_t* m : methods) vm.defineMethod(proto, m, nothing);
  for (const char16_t* m : refused) vm.defineMethod(proto, m, refuse);
  vm.defineValue(vm.global, name, Value::object(ctor), avm1::kDontEnum);
  return ctor;
}

}  // namespace

void installMediaClasses(Vm& vm) {
  Object* camera = inertClass(vm, u"Camera",
                              {u"setMode", u"setQuality", u"setMotionLevel", u"setKeyFrameInterval", u"setLoopback"});
  vm.defineMethod(camera, u"get", noDevice);
  vm.defineValue(camera, u"names", Value::object(vm.newArray()));

  Object* mic = inertClass(vm, u"Microphone", {u"setGain", u"setRate", u"setSilenceLevel", u"setUseEchoSuppression"});
  vm.defineMethod(mic, u"get", noDevice);
  vm.defineValue(mic, u"names", Value::object(vm.newArray()));

  inertClass(vm, u"NetStream",
             {u"play", u"pause", u"seek", u"close", u"setBufferTime", u"attachAudio", u"attachVideo", u"publish",
              u"receiveAudio", u"receiveVideo", u"send"});
  inertClass(vm, u"Video", {u"attachVideo", u"clear"});
  inertClass(vm, u"XMLSocket", {u"send", u"close"}, {u"connect"});
}

}  // namespace nlx::movie
