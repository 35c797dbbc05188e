// The start-up password prompt: dialog 150, titled with the projector's title.
#pragma once
#include <windows.h>
#include <string>

namespace nlx::runtime {

// At most this many typed characters are compared: the dialog reads the field into a
// buffer of 260 characters.
inline constexpr int kPasswordBufferLength = 260;

// Shows the password dialog from `resources` and compares what was typed with `password`
// exactly (case-sensitive, whole text). A wrong password shows "Password is incorrect!"
// with `title` as caption. False on Cancel, Escape, the close box, a dialog that cannot be
// created, or a mismatch.
bool promptForPassword(HINSTANCE resources, const std::u16string& title, const std::u16string& password);

}  // namespace nlx::runtime
