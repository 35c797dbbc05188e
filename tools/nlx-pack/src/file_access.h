// Whole-file reads and the output file written under a temporary name, so that a failed
// build leaves no output behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nlx::pack {

namespace fs = std::filesystem;

// A path from UTF-8 text (the encoding of JSON and of the command line).
fs::path pathFromUtf8(const std::string& text);
std::string pathToUtf8(const fs::path& path);
std::u16string pathToUtf16(const fs::path& path);

// Throws IoError when the file cannot be read or is not a regular file.
std::vector<uint8_t> readWholeFile(const fs::path& path);

// Writes parts one after the other into path.partial, then renames it to path. On any
// failure the partial file is removed and IoError is thrown.
void writeFileAtomically(const fs::path& path, const std::vector<const std::vector<uint8_t>*>& parts);

// The folder holding the running program.
fs::path programFolder();

}  // namespace nlx::pack
