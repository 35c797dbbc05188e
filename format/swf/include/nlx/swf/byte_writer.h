// Little-endian byte and bit-field output for SWF data, the mirror of ByteReader.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nlx::swf {

class ByteWriter {
 public:
  void u8(uint8_t v) {
    align();
    out_.push_back(v);
  }
  void u16(uint16_t v);
  void u32(uint32_t v);
  void s16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v);
  void f64Swapped(double v);            // the action Push layout
  void cString(std::string_view text);  // text, then NUL
  void bytes(std::span<const uint8_t> data);

  // Bit fields, most significant bit first; flushed by the next byte write or align().
  void ubits(uint32_t value, unsigned count);
  void sbits(int32_t value, unsigned count) { ubits(static_cast<uint32_t>(value), count); }
  void align();

  // Overwrites a 16-bit value written earlier at `position`.
  void patchU16(size_t position, uint16_t v);
  size_t size() {
    align();
    return out_.size();
  }
  std::vector<uint8_t>& data() {
    align();
    return out_;
  }
  std::vector<uint8_t> take() {
    align();
    return std::move(out_);
  }

  // Bits needed for a signed (two's complement) or unsigned field holding `v`.
  static unsigned signedBits(int32_t v);
  static unsigned unsignedBits(uint32_t v);

 private:
  std::vector<uint8_t> out_;
  uint8_t bitBuffer_ = 0;
  unsigned bitCount_ = 0;
};

}  // namespace nlx::swf
