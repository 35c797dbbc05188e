// The process's player control code: loaded once before any form exists, unloaded once
// the forms are gone. Forms reach the control through KitFormControl.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "nlx/flash/control_kit.h"

namespace nlx::flash {

// Loads resource BIN 135 of the running executable as the control code, once, written into
// `folder` (the run's private temporary folder; the user's temporary path when empty).
// False when the resource is missing or empty or the code does not load.
bool loadControlCode(const std::u16string& folder = {});
// The same from given bytes (a test or a host that carries the code elsewhere).
bool loadControlCodeFrom(const uint8_t* bytes, size_t size, const std::u16string& folder = {});
// The loaded code, or null. The runtime unloads it once its forms are gone; what is still
// loaded at process exit is unloaded then.
ControlCode* controlCode();
// Unloads the code; no control window may be left. Harmless when none is loaded.
void unloadControlCode();

}  // namespace nlx::flash
