// The question a player asks when one of its scripts runs past the movie's time-out.
#pragma once
#include <windows.h>

#include <string>

namespace nlx::control {

// Asks, in a message box owned by the control's top-level window and naming the movie,
// whether to stop the script. True: stop it; false: let it run another period. While the
// box is up its message loop keeps the windows painted.
bool askToStopScript(HWND control, const std::u16string& movieUrl);

// The name the question gives the movie: the file name of its URL (escapes decoded) when
// it is an .swf file, else empty (the question then names the window's title).
std::u16string movieNameForQuestion(const std::u16string& movieUrl);

}  // namespace nlx::control
