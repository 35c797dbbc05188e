// The 8-byte marker in front of a settings record, and the scan that finds it.
//
// The runtime searches its own file for the marker, so its image must never hold the
// marker as one run of bytes: the bytes are assembled at run time from masked values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nlx::record {

class FileStream;

inline constexpr size_t kRecordMarkerLength = 8;

std::array<uint8_t, kRecordMarkerLength> recordMarker();

// Scans from the stream's current position for the first marker; on success the stream
// stands on the byte after it. A byte that breaks a partial match is not tried again as a
// first marker byte (so "14 14 09 13 49 49 13 09 14" holds no marker). Reads in large
// blocks, then seeks back to the end of the marker.
bool findRecordMarker(FileStream& stream);

}  // namespace nlx::record
