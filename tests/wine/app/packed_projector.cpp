#include "packed_projector.h"

#include <windows.h>

#include "nlx/record/record_writer.h"

namespace nlx::testing {

std::wstring shippedProjectorPath() {
  std::string narrow = NLX_PROJECTOR_EXE;
  std::wstring path(narrow.begin(), narrow.end());
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

std::vector<uint8_t> readWholeFile(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
    bytes.clear();
  CloseHandle(file);
  return bytes;
}

bool writeWholeFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  return whole;
}

std::wstring packProjector(const std::wstring& name, const record::SettingsRecord& record) {
  std::vector<uint8_t> bytes = readWholeFile(shippedProjectorPath());
  if (bytes.empty()) return {};
  record::RecordWriter writer;
  writer.writeMarker();
  record.write(writer);
  bytes.insert(bytes.end(), writer.bytes().begin(), writer.bytes().end());
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + name;
  return writeWholeFile(path, bytes) ? path : std::wstring();
}

}  // namespace nlx::testing
