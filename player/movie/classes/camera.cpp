// Camera: the projector has no capture devices, so get() finds none.
#include "class_installers.h"
#include "inert_class.h"

namespace nlx::movie {

using avm1::Object;
using avm1::Value;
using avm1::Vm;

void installCamera(Vm& vm) {
  Object* camera =
      inertClass(vm, u"Camera", {u"setMode", u"setQuality", u"setMotionLevel", u"setKeyFrameInterval", u"setLoopback"});
  vm.defineMethod(camera, u"get", noDevice);
  vm.defineValue(camera, u"names", Value::object(vm.newArray()));
}

}  // namespace nlx::movie
