#include "file_access.h"

#include <cstdio>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "nlx/common/utf_conversion.h"
#include "pack_errors.h"

namespace nlx::pack {

fs::path pathFromUtf8(const std::string& text) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string pathToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::u16string pathToUtf16(const fs::path& path) { return common::utf8ToUtf16(pathToUtf8(path)); }

std::vector<uint8_t> readWholeFile(const fs::path& path) {
  // A device or a folder would read forever or report a nonsense size.
  std::error_code error;
  if (!fs::is_regular_file(path, error)) throw IoError(pathToUtf8(path) + ": not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IoError(pathToUtf8(path) + ": cannot open for reading");
  std::vector<uint8_t> bytes;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
  }
  if (!in) throw IoError(pathToUtf8(path) + ": read failed");
  return bytes;
}

void writeFileAtomically(const fs::path& path, const std::vector<const std::vector<uint8_t>*>& parts) {
  fs::path partial = path;
  partial += ".partial";
  bool ok;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(out);
    for (const auto* part : parts) {
      if (!ok) break;
      out.write(reinterpret_cast<const char*>(part->data()), static_cast<std::streamsize>(part->size()));
      ok = static_cast<bool>(out);
    }
    if (ok) {
      out.close();
      ok = !out.fail();
    }
  }
  std::error_code error;
  if (ok) {
    fs::rename(partial, path, error);
    ok = !error;
  }
  if (!ok) {
    fs::remove(partial, error);
    throw IoError(pathToUtf8(path) + ": cannot write the output file");
  }
}

fs::path programFolder() {
#ifdef _WIN32
  wchar_t buffer[32768];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
  if (length == 0 || length >= 32768) return fs::current_path();
  return fs::path(std::wstring(buffer, length)).parent_path();
#else
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
#endif
}

}  // namespace nlx::pack
