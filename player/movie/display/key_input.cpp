// Keys, typed text, editing commands and the host's focus reaching the movie. Key
// listeners hear key presses and releases; the rest waits for keyboard focus handling.
#include "player_impl.h"

namespace nlx::movie {

void PlayerImpl::keyInput(const InputEvent& event) {
  const char16_t* method = nullptr;
  if (event.kind == InputEvent::KeyDown) method = u"onKeyDown";
  else if (event.kind == InputEvent::KeyUp) method = u"onKeyUp";
  if (!method) return;
  avm1::Value args[1] = {vm->atomValue(method)};
  avm1::Value r;
  vm->callMethod(keyObject, vm->atom(u"broadcastMessage"), avm1::Args{args, 1}, r);
  vm->clearAbort();
}

}  // namespace nlx::movie
