// The keyboard focus: which clips, buttons and fields can take it, moving it (with the
// focus events), the Tab order and the focus rectangle drawn around what Tab reached.
#pragma once
#include <vector>

#include "avm1/vm.h"
#include "player.h"

namespace nlx::movie {

class MovieClip;
class PlayerImpl;

// Text fields and buttons take the focus; a clip when focusEnabled says so or, without
// it, when it acts as a button.
bool focusable(avm1::Vm& vm, MovieClip* c);
// Gives the focus to `next` (null: nobody), telling the old and new holders and the
// Selection listeners; a field that gains it has all its text selected.
void changeFocus(PlayerImpl& p, MovieClip* next);

// What Tab visits, in order: input fields, buttons and button-like clips that are shown
// and tabEnabled, inside clips whose tabChildren is not false. When any has a tabIndex
// (a 32-bit integer; -1 is none), only those with one, by tabIndex; else by place on the
// stage, rows from the top.
std::vector<MovieClip*> tabOrder(PlayerImpl& p);
// Tab and Shift+Tab: the next or previous in the tab order, wrapping around.
void moveFocusByTab(PlayerImpl& p, bool backward);

// The yellow rectangle around a button or clip that Tab gave the focus, when _focusrect
// allows it; false when none is shown.
bool focusRectangle(PlayerImpl& p, DisplayItem& item);

}  // namespace nlx::movie
