// An image field of the settings record: zlib-compressed, then scrambled with the
// addend of its kind (splash bitmap or tray icon).
#pragma once

#include <cstdint>
#include <vector>

#include "nlx/record/scrambler.h"

namespace nlx::record {

class FileStream;
class RecordWriter;

struct StoredImage {
  std::vector<uint8_t> data;  // compressed and scrambled
  int32_t storedLength = 0;
  int32_t imageLength = 0;

  // int32 stored length s, int32 image length u, then s bytes when s > 0.
  bool read(FileStream& stream);
  void write(RecordWriter& writer) const;

  // Unscrambles and inflates into a buffer of imageLength bytes; false when there is no
  // image, memory cannot be had, or uncompress does not answer Z_OK.
  bool unpack(ScrambleKind kind, std::vector<uint8_t>& out) const;
  // Compresses and scrambles plain image bytes; false when compression fails.
  bool pack(ScrambleKind kind, const std::vector<uint8_t>& plain);
};

}  // namespace nlx::record
