#include "nlx/record/file_stream.h"

#include <algorithm>
#include <new>

#include "nlx/common/little_endian.h"
#include "nlx/common/utf_conversion.h"
#include "nlx/record/scrambler.h"

namespace nlx::record {

bool FileStream::open(const std::u16string& path, const char* mode) {
  close();
#ifdef _WIN32
  std::u16string wideMode;
  for (const char* m = mode; *m; ++m) wideMode.push_back(static_cast<char16_t>(*m));
  file_ = _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), reinterpret_cast<const wchar_t*>(wideMode.c_str()));
#else
  file_ = std::fopen(common::utf16ToUtf8(path).c_str(), mode);
#endif
  owns_ = true;
  return file_ != nullptr;
}

void FileStream::close() {
  if (file_ && owns_) std::fclose(file_);
  file_ = nullptr;
  owns_ = false;
}

size_t FileStream::readBytes(void* buffer, size_t n) {
  if (!file_ || n == 0) return 0;
  return std::fread(buffer, 1, n, file_);
}

bool FileStream::readByte(uint8_t& b) { return readBytes(&b, 1) == 1; }

bool FileStream::readInt32(int32_t& v) {
  uint8_t bytes[4];
  if (readBytes(bytes, 4) != 4) return false;
  v = common::loadInt32LE(bytes);
  return true;
}

bool FileStream::readBool32(bool& b) {
  int32_t v;
  if (!readInt32(v)) return false;
  b = v == 1;
  return true;
}

bool FileStream::readString(std::u16string& text, bool unscramble) {
  int32_t n;
  if (!readInt32(n)) return false;
  if (n < 1) return true;
  std::vector<uint8_t> bytes;
  if (!readBlock(bytes, n)) return false;
  if (unscramble) scrambleString(bytes.data(), bytes.size());
  const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  try {
    text = common::utf8ToUtf16(bytes.data(), static_cast<size_t>(zero - bytes.begin()));
  } catch (const std::bad_alloc&) { return false; }
  return true;
}

bool FileStream::readBlock(std::vector<uint8_t>& out, int32_t n) {
  out.clear();
  if (n < 1) return true;
  constexpr size_t kPiece = size_t{1} << 20;
  const size_t total = static_cast<size_t>(n);
  try {
    while (out.size() < total) {
      const size_t at = out.size();
      const size_t piece = std::min(kPiece, total - at);
      out.resize(at + piece);
      if (readBytes(out.data() + at, piece) != piece) {
        out.clear();
        return false;
      }
    }
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  return true;
}

size_t FileStream::writeBytes(const void* buffer, size_t n) {
  if (!file_ || n == 0) return 0;
  return std::fwrite(buffer, 1, n, file_);
}

bool FileStream::seek(int64_t offset) {
  if (!file_) return false;
#ifdef _WIN32
  return _fseeki64(file_, offset, SEEK_SET) == 0;
#else
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

int64_t FileStream::tell() {
  if (!file_) return -1;
#ifdef _WIN32
  return _ftelli64(file_);
#else
  return static_cast<int64_t>(ftello(file_));
#endif
}

bool FileStream::writeFile(const std::u16string& path, const void* buffer, size_t n) {
  FileStream stream;
  if (!stream.open(path, "wb+")) return false;
  const bool written = stream.writeBytes(buffer, n) == n;
  const bool closed = std::fclose(stream.file_) == 0;
  stream.file_ = nullptr;
  return written && closed;
}

}  // namespace nlx::record
