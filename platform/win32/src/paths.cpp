#include "nlx/platform/paths.h"
#include <shlobj.h>
#include "wide_text.h"

namespace nlx::platform {
using detail::fromWide;

std::u16string getModulePath(HMODULE module) {
  wchar_t buffer[1024];
  DWORD length = GetModuleFileNameW(module, buffer, 1024);
  // A full buffer means the path was cut: report it as a failure rather than a wrong path.
  if (length == 0 || length >= 1024) return {};
  return fromWide(buffer, length);
}

std::u16string fileNameOfPath(const std::u16string& path) {
  size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string getModuleFileName() {
  wchar_t buffer[260];
  DWORD length = GetModuleFileNameW(nullptr, buffer, 260);
  if (length == 0 || length >= 260) return {};
  return fileNameOfPath(fromWide(buffer, length));
}

std::u16string getCurrentDirectory() {
  wchar_t buffer[2048];
  DWORD length = GetCurrentDirectoryW(2048, buffer);
  if (length == 0 || length >= 2048) return {};
  std::u16string path = fromWide(buffer, length);
  // "C:\" keeps its backslash; any other folder loses a trailing one.
  bool driveRoot = path.size() == 3 && path[1] == u':';
  if (!driveRoot && path.size() > 1 && path.back() == u'\\') path.pop_back();
  return path;
}

std::u16string getTempPath() {
  wchar_t buffer[2048];
  DWORD length = GetTempPathW(2048, buffer);
  if (length == 0 || length >= 2048) return {};
  return fromWide(buffer, length);
}

std::u16string getSpecialFolder(int csidl) {
  LPITEMIDLIST items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(GetDesktopWindow(), csidl, &items)) || items == nullptr) return {};
  wchar_t buffer[MAX_PATH] = {};
  bool found = SHGetPathFromIDListW(items, buffer) != FALSE;
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
    allocator->Free(items);
    allocator->Release();
  }
  if (!found) return {};
  std::u16string path = fromWide(buffer);
  bool driveRoot = path.size() == 3 && path[1] == u':';
  if (!driveRoot && !path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

}  // namespace nlx::platform
