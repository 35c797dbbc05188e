// The version resource: the fixed file and product version and the texts Explorer shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nlx::pack {

// "1.2.3" or "1.2.3.4", each part 0 to 65535; nullopt for any other text.
std::optional<std::array<uint16_t, 4>> parseVersionText(const std::string& text);

struct VersionInfo {
  std::array<uint16_t, 4> fileVersion{}, productVersion{};
  // Name and value pairs of the string table (English, Unicode), empty values left out.
  std::vector<std::pair<std::u16string, std::u16string>> strings;
};

// The VS_VERSIONINFO block of an application for Windows NT.
std::vector<uint8_t> versionResource(const VersionInfo& info);

}  // namespace nlx::pack
