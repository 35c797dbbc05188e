#include "nlx/flash/served_files.h"

#include <vector>

namespace nlx::flash {

std::u16string servedFilePath(const std::u16string& url) {
  std::u16string prefix = kServedFilePrefix;
  if (url.compare(0, prefix.size(), prefix) != 0) return url;
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  std::u16string folder(needed, u'\0');
  DWORD got = GetCurrentDirectoryW(needed, reinterpret_cast<wchar_t*>(folder.data()));
  folder.resize(got);
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return folder + url.substr(prefix.size());
}

HRESULT __stdcall serveExternalResource(const wchar_t* url, IStream** stream, void*, void*) {
  if (!url || !stream) return E_FAIL;
  *stream = nullptr;
  std::u16string path = servedFilePath(reinterpret_cast<const char16_t*>(url));
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return E_FAIL;
  IStream* memory = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &memory))) {
    CloseHandle(file);
    return E_FAIL;
  }
  std::vector<uint8_t> chunk(1 << 20);
  bool ok = true;
  while (true) {
    DWORD got = 0;
    if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    ULONG written = 0;
    if (FAILED(memory->Write(chunk.data(), got, &written)) || written != got) {
      ok = false;
      break;
    }
  }
  CloseHandle(file);
  // A file that fails half-way is not served as if it were whole.
  if (!ok) {
    memory->Release();
    return E_FAIL;
  }
  LARGE_INTEGER start{};
  memory->Seek(start, STREAM_SEEK_SET, nullptr);
  *stream = memory;
  return S_OK;
}

}  // namespace nlx::flash
