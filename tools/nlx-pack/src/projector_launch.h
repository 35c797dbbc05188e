// `nlx-pack run`: starts a packed projector and shows what it says while it runs — the
// movies' trace lines and the commands the script bridge receives, read from the debug
// output the projector writes. On Windows this program is itself the debug-output
// monitor; elsewhere it runs its Windows build under Wine to be one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nlx::pack {

// Runs `projector` with `arguments`, relays its debug output to standard output line by
// line, and returns its exit status (IoError when it cannot be started).
int runProjectorShowingOutput(const std::filesystem::path& projector, const std::vector<std::string>& arguments);

// The output line as shown: "[bridge] nlx.Path.command ARGUMENTS" for a command the bridge
// received (its arguments unescaped), "[trace] ..." for anything else the projector wrote
// (the movies' trace lines).
std::string labelOutputLine(const std::string& line);

}  // namespace nlx::pack
