// What a packed projector shows of itself in Windows: its icon and its version information,
// written into the runtime's resources before the record is appended.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "icon_file.h"

namespace nlx::pack {

struct ExecutableIdentity {
  std::vector<IconImage> icon;  // empty: the runtime's own icon stays
  std::string versionText = "1.0.0.0";
  std::array<uint16_t, 4> version{1, 0, 0, 0};
  std::string company, description, copyright, productName;
  std::string title;   // the project's title: the description and product name when those are not given
  bool given = false;  // the project names any of these keys
};

// True for bytes that start like a Windows executable (the packer edits those; others, such
// as the stand-ins of tests, are copied as they are).
bool isWindowsExecutable(const std::vector<uint8_t>& bytes);

// The runtime with the project's icon as its application icon (group 107, which Explorer
// shows and the windows and the tray use by default) and the project's version resource.
// Empty, with the reason in *problem, when the runtime's resources cannot be edited.
std::vector<uint8_t> withIdentity(const std::vector<uint8_t>& runtime, const ExecutableIdentity& identity,
                                  const std::filesystem::path& output, std::string* problem);

// The projector takes the first record marker in its file for its record: an image that holds
// one (in an icon, say) cannot be packed.
bool holdsRecordMarker(const std::vector<uint8_t>& image);

// Writes the header checksum of a finished projector, computed over the whole file (the
// record included); bytes that are no executable are left alone.
void updateChecksum(std::vector<uint8_t>& file);

}  // namespace nlx::pack
