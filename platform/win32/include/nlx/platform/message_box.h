// The program's message box: a style code picks icon and buttons, the answer is one bit
// per button, and one style relabels OK and Cancel as "&Abort" and "&Ignore".
#pragma once
#include <windows.h>
#include <string>

namespace nlx::platform {

// Style code: the low byte picks the icon, the second byte the buttons.
inline constexpr unsigned kIconQuestion = 0x01, kIconHand = 0x02, kIconAsterisk = 0x04, kIconExclamation = 0x08;
inline constexpr unsigned kButtonsOk = 0x100, kButtonsOkCancel = 0x200, kButtonsRetryCancel = 0x400,
                          kButtonsYesNo = 0x800, kButtonsYesNoCancel = 0x1000, kButtonsAbortIgnore = 0x2000;

// Answer codes, one bit per pressed button.
inline constexpr int kAnswerAbort = 1, kAnswerCancel = 2, kAnswerIgnore = 4, kAnswerNo = 8, kAnswerOk = 16,
                     kAnswerRetry = 32, kAnswerYes = 64, kAnswerOther = 128;

// The MessageBoxW flags for a style code.
UINT messageBoxFlags(unsigned style);
// The answer code for the button MessageBoxW reported.
int answerForButton(int pressed);

// Shows a modal message box owned by `owner` (null: the desktop window) and answers the
// code of the pressed button. Only from one thread at a time in the Abort/Ignore style.
int showMessageBox(const std::u16string& text, const std::u16string& caption, unsigned style, HWND owner);

}  // namespace nlx::platform
