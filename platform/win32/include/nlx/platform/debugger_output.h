// Lines for the debugger output, written only when something receives them.
#pragma once

#include <string>

namespace nlx::platform {

// True while a debugger is attached to the process or a debug-output monitor runs
// (one announces itself with the event "DBWIN_BUFFER_READY"). The monitor is looked up
// at most every half second.
bool debuggerOutputListened();

// OutputDebugStringW of `line` when debuggerOutputListened(). The system drops a line
// nobody receives, but only after raising and handling an exception for it, which under
// Wine costs tens of microseconds: more than the rest of a script command together.
void writeDebuggerLine(const std::u16string& line);

}  // namespace nlx::platform
