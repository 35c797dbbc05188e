// Helpers for tests of the record format: streams over bytes, and records built with the
// writer.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "nlx/record/file_stream.h"
#include "nlx/record/record_writer.h"

namespace nlx::testing {

// A readable stream over a temporary file holding bytes, positioned at its start.
inline std::unique_ptr<record::FileStream> streamOver(const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::tmpfile();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return std::make_unique<record::FileStream>(file, true);
}

inline std::vector<uint8_t> int32Bytes(int32_t v) {
  record::RecordWriter w;
  w.writeInt32(v);
  return w.take();
}

inline std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace nlx::testing
