// `nlx-pack init DIR`: a new project that builds and runs as it stands — a project file, a
// main movie's source with a button, the movie compiled from it, and a README with the
// commands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nlx::pack {

// Writes the project into `folder` (made when missing) and returns the files written.
// Refuses (ProjectError) when any of them exists already, before writing anything.
std::vector<std::filesystem::path> writeProjectScaffold(const std::filesystem::path& folder);

}  // namespace nlx::pack
