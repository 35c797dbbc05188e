#include "nlx/record/record_writer.h"

#include "nlx/common/little_endian.h"
#include "nlx/common/utf_conversion.h"
#include "nlx/record/record_marker.h"
#include "nlx/record/scrambler.h"

namespace nlx::record {

void RecordWriter::writeInt32(int32_t value) { common::appendInt32LE(bytes_, value); }

void RecordWriter::writeString(std::u16string_view text, bool scramble) {
  std::string utf8 = common::utf16ToUtf8(text);
  if (scramble) scrambleString(reinterpret_cast<uint8_t*>(utf8.data()), utf8.size());
  writeInt32(static_cast<int32_t>(utf8.size()));
  writeBytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

void RecordWriter::writeBlock(const std::vector<uint8_t>& bytes) {
  writeInt32(static_cast<int32_t>(bytes.size()));
  writeBytes(bytes.data(), bytes.size());
}

void RecordWriter::writeBytes(const uint8_t* data, size_t size) {
  if (size) bytes_.insert(bytes_.end(), data, data + size);
}

void RecordWriter::writeMarker() {
  const auto marker = recordMarker();
  writeBytes(marker.data(), marker.size());
}

}  // namespace nlx::record
