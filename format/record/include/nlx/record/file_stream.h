// A byte stream over a C runtime FILE, with the primitives of the settings record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace nlx::record {

class FileStream {
 public:
  FileStream() = default;
  // Wraps an already open file; with owns the stream closes it.
  FileStream(std::FILE* file, bool owns) : file_(file), owns_(owns) {}
  ~FileStream() { close(); }
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // _wfopen on Windows, fopen of the UTF-8 path elsewhere; mode "rb", "wb+", ...
  bool open(const std::u16string& path, const char* mode);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  std::FILE* file() const { return file_; }

  size_t readBytes(void* buffer, size_t n);
  bool readByte(uint8_t& b);
  bool readInt32(int32_t& v);
  // True exactly when the stored value is 1.
  bool readBool32(bool& b);
  // int32 n, then n bytes unscrambled with the string rule (when asked), cut at the first
  // zero byte and decoded from UTF-8. n < 1: no bytes follow and text keeps its value.
  bool readString(std::u16string& text, bool unscramble);
  // n bytes into out (replacing its content); n < 1 gives an empty out. Reads in pieces,
  // so a damaged count fails at the end of the file instead of allocating it up front.
  bool readBlock(std::vector<uint8_t>& out, int32_t n);
  size_t writeBytes(const void* buffer, size_t n);

  bool seek(int64_t offset);
  int64_t tell();

  // Opens path with "wb+", writes n bytes and closes; true only if all n were written.
  static bool writeFile(const std::u16string& path, const void* buffer, size_t n);

 private:
  std::FILE* file_ = nullptr;
  bool owns_ = true;
};

}  // namespace nlx::record
