// Signature checks of the files a project names.
#pragma once

#include <cstdint>
#include <vector>

namespace nlx::pack {

// A whole Windows bitmap file image the runtime can draw (readBitmapFileLayout); gives
// its size.
bool bitmapSize(const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height);
// An icon file: reserved 0, type 1, at least one directory entry.
bool isIcoFile(const std::vector<uint8_t>& bytes);
// An SWF movie: "FWS", "CWS" or "ZWS" and a whole 8-byte header.
bool isSwfFile(const std::vector<uint8_t>& bytes);

}  // namespace nlx::pack
