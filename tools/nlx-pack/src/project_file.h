// Reads a project file (JSON) into the settings record it describes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "executable_identity.h"
#include "nlx/record/settings_record.h"

namespace nlx::pack {

struct PackedProject {
  record::SettingsRecord record;
  record::RecordVersions versions;
  // The icon and version information written into the executable, not into the record.
  ExecutableIdentity identity;
  // Things that pack but may not work as meant, each "<project file>: <key>: <problem>".
  std::vector<std::string> warnings;
};

// Every file the project names is read and checked here, so that building cannot fail
// half-way because of the project. Throws ProjectError naming the file, the key and the
// problem; IoError when an existing file cannot be read.
PackedProject readProject(const std::filesystem::path& projectFile);

}  // namespace nlx::pack
