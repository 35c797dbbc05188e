// trace() output: to the debugger and, when NLX_TRACE_LOG names a file, appended to it
// as UTF-8, one line per call.
#pragma once
#include <string>

namespace nlx::control {
void writeTraceLine(const std::u16string& line);
}
