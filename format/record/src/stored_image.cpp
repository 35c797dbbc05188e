#include "nlx/record/stored_image.h"

#include <zlib.h>

#include <new>

#include "nlx/record/file_stream.h"
#include "nlx/record/record_writer.h"

namespace nlx::record {

bool StoredImage::read(FileStream& stream) {
  data.clear();
  if (!stream.readInt32(storedLength) || !stream.readInt32(imageLength)) return false;
  return stream.readBlock(data, storedLength);
}

void StoredImage::write(RecordWriter& writer) const {
  writer.writeInt32(static_cast<int32_t>(data.size()));
  writer.writeInt32(data.empty() ? 0 : imageLength);
  writer.writeBytes(data.data(), data.size());
}

bool StoredImage::unpack(ScrambleKind kind, std::vector<uint8_t>& out) const {
  out.clear();
  if (storedLength < 1 || data.empty() || imageLength < 1) return false;
  try {
    std::vector<uint8_t> packed = data;
    scrambleRun(packed.data(), packed.size(), kind);
    out.resize(static_cast<size_t>(imageLength));
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &length, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) {
      out.clear();
      return false;
    }
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  return true;
}

bool StoredImage::pack(ScrambleKind kind, const std::vector<uint8_t>& plain) {
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::vector<uint8_t> packed(length);
  if (compress(packed.data(), &length, plain.data(), static_cast<uLong>(plain.size())) != Z_OK) return false;
  packed.resize(length);
  scrambleRun(packed.data(), packed.size(), kind);
  data = std::move(packed);
  storedLength = static_cast<int32_t>(data.size());
  imageLength = static_cast<int32_t>(plain.size());
  return true;
}

}  // namespace nlx::record
