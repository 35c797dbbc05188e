// The real player control behind the forms' FormControl interface.
#pragma once
#include "nlx/forms/form_control.h"

namespace nlx::flash {

// Makes every form's control a player control of the loaded control code (loadControlCode
// must have succeeded first).
void useKitFormControls();

}  // namespace nlx::flash
