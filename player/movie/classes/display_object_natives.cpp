#include "display_object_natives.h"

#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

MovieClip* clipOf(Object* o) { return o && o->isDisplayObject() ? static_cast<MovieClip*>(o) : nullptr; }

}  // namespace

bool displayObjectDepth(Vm&, Object* self, Args, Value& r) {
  if (auto* c = clipOf(self)) r = Value::number(c->depth);
  return true;
}

bool displayObjectToString(Vm& vm, Object* self, Args, Value& r) {
  if (auto* c = clipOf(self)) r = vm.strValue(c->targetPath());
  return true;
}

bool removeDisplayObject(Vm& vm, Object* self, Args, Value&) {
  MovieClip* c = clipOf(self);
  if (c && c->parent && isRemovableDepth(c->depth)) c->player->removeChild(c->parent, c->depth);
  return true;
}

bool displayObjectNothing(Vm&, Object*, Args, Value&) { return true; }

}  // namespace nlx::movie
