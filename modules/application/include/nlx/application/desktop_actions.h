// The Application module's calls into Windows that are more than one line: speech,
// plain-text printing and the executable's path.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace nlx::application {

// Speaks `text` with the system's default voice and returns when the speech has ended.
// Silent when no speech engine is installed or speaking fails.
void speakText(const std::u16string& text);

// Prints `text` in the fixed system font, one line per piece between carriage returns,
// on the printer the user picks (`showDialog`) or the default printer. `documentName`
// names the print job. Silent when there is no printer or the user cancels.
void printText(const std::u16string& text, bool showDialog, HWND owner, HINSTANCE instance,
               const std::u16string& documentName);

// The full path of the module file `module` was loaded from (null: the executable),
// however long; empty on failure.
std::u16string modulePath(HMODULE module);

// The process's command line split the way the C runtime splits it.
std::vector<std::u16string> commandLineArguments();

// The variable's value however long; empty when it is unset or empty.
std::u16string environmentVariable(const std::u16string& name);
// The same value appended to `out`: a string kept between calls reads most values
// without allocating.
void appendEnvironmentVariable(const std::u16string& name, std::u16string& out);

}  // namespace nlx::application
