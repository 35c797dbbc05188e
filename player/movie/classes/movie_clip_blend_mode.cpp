// MovieClip.blendMode (SWF 8): how a clip mixes with what lies below it, read as a name
// and written as a name or a mode number.
#include "avm1/builtin_types.h"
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

// Mode numbers as PlaceObject3 writes them; 0 reads as normal too.
const char16_t* const kBlendNames[] = {u"normal",  u"normal", u"layer",      u"multiply", u"screen",
                                       u"lighten", u"darken", u"difference", u"add",      u"subtract",
                                       u"invert",  u"alpha",  u"erase",      u"overlay",  u"hardlight"};
constexpr int kBlendCount = sizeof(kBlendNames) / sizeof(kBlendNames[0]);

MovieClip* clipOfThis(Object* self) {
  return self && self->isDisplayObject() ? static_cast<MovieClip*>(self) : nullptr;
}

Completion getBlendMode(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* c = clipOfThis(self);
  if (!c) return Completion::Normal;
  r = vm.atomValue(kBlendNames[c->blendMode < kBlendCount ? c->blendMode : 0]);
  return Completion::Normal;
}

// Names count only as spelt; numbers are taken as a byte; null and undefined mean normal;
// anything else leaves the mode as it was.
Completion setBlendMode(NativeCall& nc, Args a, Value&) {
  Object* self = nc.self;
  MovieClip* c = clipOfThis(self);
  if (!c) return Completion::Normal;
  Value v = a.size() > 0 ? a[0] : Value();
  if (v.isNullish()) {
    c->blendMode = 1;
  } else if (v.isNumber()) {
    int m = static_cast<int>(static_cast<uint32_t>(Vm::toInt32(v.n)) & 0xFF);
    if (m >= 1 && m < kBlendCount) c->blendMode = static_cast<uint8_t>(m);
  } else if (v.isString()) {
    for (int i = 1; i < kBlendCount; ++i)
      if (v.s->text == kBlendNames[i]) {
        c->blendMode = static_cast<uint8_t>(i);
        break;
      }
  }
  return Completion::Normal;
}

}  // namespace

void installClipBlendMode(PlayerImpl& p, Object* movieClipProto) {
  p.vm->defineAccessor(movieClipProto, u"blendMode", getBlendMode, setBlendMode, avm1::kDontEnum | avm1::kVersion8);
}

}  // namespace nlx::movie
