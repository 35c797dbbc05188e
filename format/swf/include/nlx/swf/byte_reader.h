// Bounds-checked little-endian reading of SWF data, bytes and bit fields alike.
// A read past the end returns zero and sets a sticky failure flag, so parsers read a
// whole structure and check `ok()` once instead of testing every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace nlx::swf {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  bool ok() const { return !failed_; }
  bool atEnd() const { return pos_ >= data_.size(); }
  size_t position() const { return pos_; }
  size_t remaining() const { return failed_ ? 0 : data_.size() - pos_; }
  std::span<const uint8_t> data() const { return data_; }
  // Marks the data as malformed although every read stayed in bounds.
  void fail() { failed_ = true; }

  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  int16_t s16() { return static_cast<int16_t>(u16()); }
  int32_t s32() { return static_cast<int32_t>(u32()); }
  float f32();
  double f64();           // IEEE double, little-endian (as in DefineFunction-era Push)
  double f64Swapped();    // the action Push layout: high word first, each word little-endian
  uint32_t encodedU32();  // 1 to 5 bytes, 7 bits each

  // A NUL-terminated byte string; a missing terminator fails.
  std::string cString();
  // A byte string prefixed with its 8-bit length.
  std::string lengthPrefixedString();
  // The next `count` bytes (fewer is a failure and yields an empty span).
  std::span<const uint8_t> bytes(size_t count);
  std::span<const uint8_t> rest();
  void skip(size_t count) { bytes(count); }

  // Bit fields, most significant bit first; byte reads realign to the next byte.
  uint32_t ubits(unsigned count);
  int32_t sbits(unsigned count);
  // A signed 16.16 fixed-point bit field.
  double fixedBits(unsigned count) { return sbits(count) / 65536.0; }
  void alignToByte() { bitCount_ = 0; }

 private:
  bool need(size_t count);

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool failed_ = false;
  uint8_t bitBuffer_ = 0;
  unsigned bitCount_ = 0;  // bits of bitBuffer_ not yet consumed
};

}  // namespace nlx::swf
