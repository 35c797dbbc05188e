#pragma once
// The hot loop of the record-marker scan: finding where the marker's first two bytes occur.

#include <cstddef>
#include <cstdint>

namespace nlx::record {

// How the search looks at the bytes: one at a time, four at a time in 32-bit words, or
// sixty-four at a time with SSE2 (used only where the processor has it; the 32-bit build
// otherwise targets processors without it).
enum class PairSearch { Bytes, Words, Sse2 };

PairSearch fastestPairSearch();

// The first index p in [from, last) with data[p] == first and data[p + 1] == second, or last
// when there is none; data holds at least last + 1 bytes.
size_t findMarkerPair(const uint8_t* data, size_t from, size_t last, uint8_t first, uint8_t second, PairSearch how);

// The same with the fastest search this processor offers.
size_t findMarkerPair(const uint8_t* data, size_t from, size_t last, uint8_t first, uint8_t second);

}  // namespace nlx::record
