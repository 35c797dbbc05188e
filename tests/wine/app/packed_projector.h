// The shipped projector.exe for Wine tests that start it as a process of its own: its
// path, whole-file reading and writing, and a copy of it carrying a settings record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "nlx/record/settings_record.h"

namespace nlx::testing {

// The projector the build ships (the NLX_PROJECTOR_EXE definition), as a Windows path.
std::wstring shippedProjectorPath();

// The whole file, or nothing when it cannot be read in full.
std::vector<uint8_t> readWholeFile(const std::wstring& path);
// False when the file cannot be written in full.
bool writeWholeFile(const std::wstring& path, const std::vector<uint8_t>& bytes);

// A copy of the shipped projector named `name` in the temporary folder, with `record`
// appended the way nlx-pack appends it; its path, or empty on failure.
std::wstring packProjector(const std::wstring& name, const record::SettingsRecord& record);

}  // namespace nlx::testing
