// Keys, typed text, editing commands and the host's focus reaching the movie: the
// keyboard's own files take them from here.
#include "keyboard_input.h"
#include "player_impl.h"

namespace nlx::movie {

void PlayerImpl::keyInput(const InputEvent& event) { keyboardInput(*this, event); }

}  // namespace nlx::movie
