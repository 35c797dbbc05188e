// MovieClip.startDrag([lockCenter, left, top, right, bottom]) and stopDrag: the same drag
// the StartDrag and EndDrag actions start and end.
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

Completion mcStartDrag(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  PlayerImpl* p = playerOf(nc);
  if (!p) return Completion::Normal;
  bool lock = a.size() > 0 && vm.toBoolean(a[0]);
  // Bounds count only when all four are given.
  double bounds[4];
  bool bounded = a.size() >= 5;
  for (size_t i = 0; bounded && i < 4; ++i) bounds[i] = vm.toNumber(a[i + 1]);
  p->startDrag(nc.self, lock, bounded ? bounds : nullptr);
  return Completion::Normal;
}

Completion mcStopDrag(NativeCall& nc, Args, Value&) {
  if (PlayerImpl* p = playerOf(nc)) p->endDrag();
  return Completion::Normal;
}

}  // namespace

void installClipDrag(PlayerImpl& p, Object* proto) {
  p.vm->defineMethod(proto, u"startDrag", mcStartDrag, avm1::kDontEnum);
  p.vm->defineMethod(proto, u"stopDrag", mcStopDrag, avm1::kDontEnum);
}

}  // namespace nlx::movie
