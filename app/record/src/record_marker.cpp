#include "nlx/record/record_marker.h"

#include <cstring>
#include <memory>
#include <new>

#include "nlx/record/file_stream.h"

namespace nlx {

namespace {
// Each marker half, XORed with a mask that is read through a volatile, so the compiler
// cannot fold the bytes back into a constant.
constexpr uint8_t kMask = 0xA5;
constexpr uint8_t kMaskedHalf[4] = {0x14 ^ kMask, 0x09 ^ kMask, 0x13 ^ kMask, 0x49 ^ kMask};
volatile uint8_t maskSource = kMask;

constexpr size_t kScanBlock = size_t{1} << 20;
}  // namespace

std::array<uint8_t, kRecordMarkerLength> recordMarker() {
  std::array<uint8_t, kRecordMarkerLength> marker{};
  const uint8_t mask = maskSource;
  // The marker is a palindrome: the second half is the first one reversed.
  for (size_t i = 0; i < 4; ++i) {
    marker[i] = static_cast<uint8_t>(kMaskedHalf[i] ^ mask);
    marker[kRecordMarkerLength - 1 - i] = static_cast<uint8_t>(kMaskedHalf[i] ^ mask);
  }
  return marker;
}

bool findRecordMarker(FileStream& stream) {
  if (!stream.isOpen()) return false;
  const auto marker = recordMarker();
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kScanBlock]);
  if (!block) return false;
  int64_t base = stream.tell();
  if (base < 0) return false;
  size_t matched = 0;
  for (;;) {
    const size_t got = stream.readBytes(block.get(), kScanBlock);
    if (got == 0) return false;
    const uint8_t* data = block.get();
    size_t i = 0;
    while (i < got) {
      if (matched == 0) {
        const void* first = std::memchr(data + i, marker[0], got - i);
        if (!first) break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(first) - data) + 1;
        matched = 1;
        continue;
      }
      // A mismatch restarts the match after this byte, not at it.
      matched = data[i++] == marker[matched] ? matched + 1 : 0;
      if (matched == kRecordMarkerLength) return stream.seek(base + static_cast<int64_t>(i));
    }
    base += static_cast<int64_t>(got);
  }
}

}  // namespace nlx
