// Builds settings-record bytes in memory with the same primitives the reader uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nlx::record {

class RecordWriter {
 public:
  void writeInt32(int32_t value);
  void writeBool32(bool value) { writeInt32(value ? 1 : 0); }
  // The text as UTF-8, scrambled with the string rule (unless told otherwise); the empty
  // text is the length 0 alone.
  void writeString(std::u16string_view text, bool scramble = true);
  // An int32 count, then the bytes as given (already scrambled where the format says so).
  void writeBlock(const std::vector<uint8_t>& bytes);
  void writeBytes(const uint8_t* data, size_t size);
  void writeMarker();

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace nlx::record
