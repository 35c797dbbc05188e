// Little-endian 32-bit integers in byte buffers, independent of the host's byte order.
#pragma once

#include <cstdint>
#include <vector>

namespace nlx::common {

inline int32_t loadInt32LE(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline void storeInt32LE(uint8_t* p, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline void appendInt32LE(std::vector<uint8_t>& out, int32_t value) {
  uint8_t bytes[4];
  storeInt32LE(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace nlx::common
