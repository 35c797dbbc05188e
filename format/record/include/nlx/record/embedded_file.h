// A file carried in the settings record (runtime modules, named files). Its bytes stay
// scrambled in memory; getData unscrambles a copy.
#pragma once

#include <cstdint>
#include <vector>

namespace nlx::record {

class FileStream;
class RecordWriter;

class EmbeddedFile {
 public:
  EmbeddedFile() = default;
  virtual ~EmbeddedFile() = default;

  // int32 (not used), int32 size, then size bytes when size >= 1.
  bool read(FileStream& stream);
  void write(RecordWriter& writer) const;

  // The unscrambled bytes; false only when memory cannot be had.
  bool getData(std::vector<uint8_t>& out) const;
  // Takes plain bytes and keeps them scrambled.
  void setData(const std::vector<uint8_t>& plain);

  const std::vector<uint8_t>& storedData() const { return data_; }
  int32_t size() const { return size_; }

 private:
  std::vector<uint8_t> data_;
  int32_t size_ = 0;
};

}  // namespace nlx::record
