#include "nlx/platform/resources.h"

namespace nlx::platform {

bool loadResource(int id, const std::uint8_t** data, std::size_t* size, HMODULE module) {
  if (module == nullptr) module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"BIN");
  if (found == nullptr) return false;
  DWORD length = SizeofResource(module, found);
  if (length == 0) return false;
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return false;
  const void* bytes = LockResource(loaded);
  if (bytes == nullptr) return false;
  *data = static_cast<const std::uint8_t*>(bytes);
  *size = length;
  return true;
}

}  // namespace nlx::platform
