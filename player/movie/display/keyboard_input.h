// Keyboard events given to the player: the key state, Tab focus moves, Key listeners,
// keyDown/keyUp clip events, the focused clip's key handlers and the focused field's
// editing.
#pragma once
#include "player.h"

namespace nlx::movie {

class PlayerImpl;

// KeyDown, KeyUp, TextInput, TextCommand, FocusIn and FocusOut; false for other kinds.
bool keyboardInput(PlayerImpl& p, const InputEvent& event);

}  // namespace nlx::movie
