#include "nlx/record/embedded_file.h"

#include <new>

#include "nlx/record/file_stream.h"
#include "nlx/record/record_writer.h"
#include "nlx/record/scrambler.h"

namespace nlx::record {

bool EmbeddedFile::read(FileStream& stream) {
  int32_t unused = 0;
  data_.clear();
  size_ = 0;
  if (!stream.readInt32(unused) || !stream.readInt32(size_)) return false;
  if (size_ < 1) {
    size_ = 0;
    return true;
  }
  return stream.readBlock(data_, size_);
}

void EmbeddedFile::write(RecordWriter& writer) const {
  writer.writeInt32(0);
  writer.writeBlock(data_);
}

bool EmbeddedFile::getData(std::vector<uint8_t>& out) const {
  try {
    out = data_;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  scrambleRun(out.data(), out.size(), ScrambleKind::EmbeddedFile);
  return true;
}

void EmbeddedFile::setData(const std::vector<uint8_t>& plain) {
  data_ = plain;
  scrambleRun(data_.data(), data_.size(), ScrambleKind::EmbeddedFile);
  size_ = static_cast<int32_t>(data_.size());
}

}  // namespace nlx::record
