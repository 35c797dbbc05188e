// Video: with no camera or stream to attach, it never shows a picture.
#include "class_installers.h"
#include "inert_class.h"

namespace nlx::movie {

using avm1::Vm;

void installVideo(Vm& vm) { inertClass(vm, u"Video", {u"attachVideo", u"clear"}); }

}  // namespace nlx::movie
