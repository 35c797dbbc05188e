// Text on the Windows clipboard, for the movie's copy, cut and paste and System.setClipboard.
#pragma once
#include <windows.h>

#include <string>

namespace nlx::control {

// The clipboard's Unicode text; empty when it holds none or cannot be opened.
std::u16string readClipboardText(HWND owner);
// Puts `text` on the clipboard in place of what it held; false when it cannot be opened.
bool writeClipboardText(HWND owner, const std::u16string& text);

}  // namespace nlx::control
