// The kit that hosts the player control: loads the control's code from memory, creates
// control windows, registers resource handlers and forwards CallFunction and
// SetReturnValue. Everything else reaches the control as the messages of
// control_messages.h.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "nlx/control/control_messages.h"

namespace nlx::flash {

struct ControlCode;  // one loaded copy of the control's code

// Writes the bytes to a temporary file ("nfc*.tmp") in `folder` (the user's temporary
// path when empty) and loads it; null when the bytes are empty, cannot be written or are
// no loadable control.
ControlCode* loadCodeFromMemory(const uint8_t* bytes, size_t size, const std::u16string& folder = {});
// Unloads the code and deletes its temporary file. Every control window must be gone.
void unloadCode(ControlCode* code);

// CreateWindowExW with the code's control class. Style bit kControlStyleTransparent or
// WS_EX_LAYERED makes the control windowless ("Transparent"); otherwise "Window".
HWND createWindow(ControlCode* code, DWORD extendedStyle, const wchar_t* name, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter);

// The display has at least 16 bits per pixel and user32 has UpdateLayeredWindow.
bool transparencyAvailable();

// Adds a handler the control asks for every resource the movie loads; answers the
// registration value (0 on failure).
long addResourceHandler(ControlCode* code, ResourceHandler handler, void* parameter);
// Sets the memory budget of the scripts of every movie the code plays, in MiB (0: the
// control's default); code without the export keeps its own.
void setScriptMemory(ControlCode* code, unsigned megabytes);

// The control's CallFunction: the answer is copied into `buffer` (at most `length`
// characters, the last one a terminator), or with a null buffer its length is answered.
long callFunction(HWND control, const wchar_t* request, wchar_t* buffer, long length);
// The control's SetReturnValue: the answer of the ExternalInterface call under way.
long setReturnValue(HWND control, const wchar_t* text);

}  // namespace nlx::flash
