// Ending the application from inside whatever message loop runs on the calling thread.
#pragma once

namespace nlx::platform {

// Ends the loops the system runs inside a message (a menu's, a window move or size, a
// drag holding the mouse, a message box or dialog of this thread) and posts the quit that
// ends the thread's own loops. Call on the thread whose loops end.
void endThreadMessageLoops(int exitCode);

}  // namespace nlx::platform
