#include "nlx/record/record_marker.h"

#include <cstring>
#include <memory>
#include <new>

#include "nlx/record/file_stream.h"
#include "nlx/record/marker_pair_search.h"

namespace nlx::record {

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

namespace {

// The exact byte-by-byte scan over data[from, to), carrying the match count and whether the
// last byte consumed lies outside the marker. Stops early when the marker completes
// (returns the index after it) or, with stopWhenClean, once a byte outside the marker has
// been consumed after position cleanAfter (returns that index; the count is then 0).
struct ByteScan {
  const std::array<uint8_t, kRecordMarkerLength>& marker;
  const uint8_t* outside;  // 1 for byte values that occur nowhere in the marker
  size_t matched = 0;
  bool afterOutsider = true;
  bool found = false;

  size_t run(const uint8_t* data, size_t from, size_t to, bool stopWhenClean, size_t cleanAfter) {
    size_t i = from;
    while (i < to) {
      const uint8_t b = data[i++];
      // A mismatch restarts the match after this byte, not at it.
      matched = b == marker[matched] ? matched + 1 : 0;
      if (matched == kRecordMarkerLength) {
        found = true;
        return i;
      }
      afterOutsider = outside[b] != 0;
      if (stopWhenClean && afterOutsider && i > cleanAfter) return i;
    }
    return i;
  }
};

}  // namespace

// The scan keeps the byte-by-byte semantics exactly while testing most of the file sixteen
// bytes at a time. After any byte that occurs nowhere in the marker the match count is 0
// whatever came before, and every marker the byte scan can find begins with the pair
// 14 09. So the byte scan only has to run around such pairs: from the last byte outside
// the marker before the pair until the next one after it. Each block starts with the byte
// scan (carrying the count across the boundary) until it is in that clean state.
bool findRecordMarker(FileStream& stream) {
  if (!stream.isOpen()) return false;
  const auto marker = recordMarker();
  uint8_t outside[256];
  std::memset(outside, 1, sizeof outside);
  for (const uint8_t b : marker) outside[b] = 0;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kScanBlock]);
  if (!block) return false;
  int64_t base = stream.tell();
  if (base < 0) return false;
  ByteScan scan{marker, outside};
  const auto foundAt = [&](size_t index) { return stream.seek(base + static_cast<int64_t>(index)); };
  for (;;) {
    const size_t got = stream.readBytes(block.get(), kScanBlock);
    if (got == 0) return false;
    const uint8_t* data = block.get();
    size_t clean = scan.afterOutsider ? 0 : scan.run(data, 0, got, true, 0);
    if (scan.found) return foundAt(clean);
    if (clean < got) {
      // Here the count is 0 and data[clean - 1] (if any) lies outside the marker.
      const size_t last = got - 1;  // pairs start before the block's last byte
      size_t p = clean;
      while ((p = findMarkerPair(data, p, last, marker[0], marker[1])) < last) {
        size_t from = p;
        while (from > clean && !outside[data[from - 1]]) --from;
        scan.matched = 0;
        const size_t end = scan.run(data, from, got, true, p);
        if (scan.found) return foundAt(end);
        clean = p = end;
        if (end >= got) break;
      }
      if (p < got) {
        // The exact count at the block's end, for a marker that crosses into the next one.
        size_t from = got;
        while (from > clean && !outside[data[from - 1]]) --from;
        scan.matched = 0;
        scan.afterOutsider = true;
        const size_t end = scan.run(data, from, got, false, 0);
        if (scan.found) return foundAt(end);
      }
    }
    base += static_cast<int64_t>(got);
  }
}

}  // namespace nlx::record
