// flash.geom.ColorTransform objects: eight numbers (multipliers and offsets per channel)
// held natively, shown to scripts through accessors on the prototype.
#pragma once
#include "avm1/vm.h"
#include "display/color_transform.h"

namespace nlx::movie {

class ColorTransformObject : public avm1::Object {
 public:
  explicit ColorTransformObject(avm1::Object* proto) : avm1::Object(proto) { kind = avm1::ObjKind::Other; }
  avm1::Object* newInstance(avm1::Vm& vm, avm1::Object* proto) override;
  ColorTransform value;
};

ColorTransformObject* asColorTransform(avm1::Object* o);
// A new ColorTransform with the class's current prototype.
ColorTransformObject* newColorTransform(avm1::Vm& vm);

}  // namespace nlx::movie
