// What Windows asks of a screen saver on its command line: run full screen (/s), play a
// preview inside a window it names (/p HWND), or show the settings (/c, with an optional
// parent window). Accepts the spellings Windows and the control panel use: either slash
// or dash, any case, the window after a space or a colon. Portable.
#pragma once
#include <cstdint>
#include <string_view>

namespace nlx::screensaver {

enum class ScreensaverRequest {
  None,        // no screen-saver argument: the projector runs as its record says
  FullScreen,  // /s
  Preview,     // /p with a window
  Configure,   // /c
  Invalid,     // /p without a window number, or an argument no screen saver takes
};

struct ScreensaverCommand {
  ScreensaverRequest request = ScreensaverRequest::None;
  // The preview's host window for /p, the dialog's parent for /c:N; 0 for none.
  uintptr_t window = 0;
};

// `arguments` is the command line after the program's name.
ScreensaverCommand parseScreensaverArguments(std::u16string_view arguments);
// The arguments of a whole command line as the process received it (the program's name
// first, quoted or not).
std::u16string_view argumentsOfCommandLine(std::u16string_view commandLine);

}  // namespace nlx::screensaver
