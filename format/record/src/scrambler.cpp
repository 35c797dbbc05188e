#include "nlx/record/scrambler.h"

namespace nlx::record {

void scrambleRun(uint8_t* data, size_t n, ScrambleKind kind) {
  for (size_t i = 0; i < n; ++i) data[i] ^= scrambleKeyByte(kind, i, n);
}

void scrambleString(uint8_t* data, size_t n) {
  constexpr size_t B = kStringBlockLength;
  if (n < B) {
    scrambleRun(data, n, ScrambleKind::String);
    return;
  }
  const size_t blocks = n / B;
  const size_t tail = n % B;
  const uint8_t addend = scrambleAddend(ScrambleKind::String);
  for (size_t k = 0; k < blocks; ++k)
    data[k * B + k % B] ^= static_cast<uint8_t>(static_cast<uint32_t>(k) * kScrambleMultiplier + addend);
  scrambleRun(data + blocks * B, tail, ScrambleKind::String);
}

}  // namespace nlx::record
