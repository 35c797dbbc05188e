// The self-inverse byte transforms that hide stored data in the settings record.
//
// A run of n bytes: byte i is XORed with the low 8 bits of i*M + n + A, with A chosen by
// the kind of data. Strings of B bytes or more keep most bytes as they are: in each full
// block k only byte k*B + (k mod B) is combined (with k*M + A), and the r = n mod B bytes
// after the last full block are combined as a run of length r. Taking k mod B keeps the
// combined byte inside its own block once a string has more than B blocks.
//
// These constants are part of the record format: every reader and writer must agree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nlx::record {

enum class ScrambleKind : uint8_t {
  String,
  EmbeddedFile,
  SplashImage,
  TrayIconImage,
  MovieData,  // form movies, preview movies and shape bitmaps
};

inline constexpr uint32_t kScrambleMultiplier = 0x9D;
inline constexpr size_t kStringBlockLength = 64;

constexpr uint8_t scrambleAddend(ScrambleKind kind) {
  switch (kind) {
    case ScrambleKind::String: return 0x3B;
    case ScrambleKind::EmbeddedFile: return 0xA7;
    case ScrambleKind::SplashImage: return 0x5E;
    case ScrambleKind::TrayIconImage: return 0xC4;
    case ScrambleKind::MovieData: return 0x71;
  }
  return 0;
}

// The key byte for position i of a run of n bytes.
constexpr uint8_t scrambleKeyByte(ScrambleKind kind, size_t i, size_t n) {
  return static_cast<uint8_t>(static_cast<uint32_t>(i) * kScrambleMultiplier + static_cast<uint32_t>(n) +
                              scrambleAddend(kind));
}

// The general rule over a whole run (embedded files, images, movie data).
void scrambleRun(uint8_t* data, size_t n, ScrambleKind kind);
// The string rule, with the block variant for strings of kStringBlockLength bytes or more.
void scrambleString(uint8_t* data, size_t n);

}  // namespace nlx::record
