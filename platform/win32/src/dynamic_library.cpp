#include "nlx/platform/dynamic_library.h"
#include "wide_text.h"

namespace nlx::platform {

DynamicLibrary::~DynamicLibrary() { unload(); }

bool DynamicLibrary::load(const std::u16string& path) {
  if (!unload()) return false;
  borrowed_ = 0;
  module_ = LoadLibraryW(detail::wide(path));
  return module_ != nullptr;
}

void DynamicLibrary::borrow(HMODULE module) {
  unload();
  borrowed_ = 1;
  module_ = module;
}

FARPROC DynamicLibrary::symbol(const char* name) const {
  return module_ != nullptr ? GetProcAddress(module_, name) : nullptr;
}

bool DynamicLibrary::unload() {
  // A borrowed module belongs to someone else: nothing to do.
  if (module_ == nullptr || borrowed_ != 0) return true;
  if (!FreeLibrary(module_)) return false;
  module_ = nullptr;
  return true;
}

}  // namespace nlx::platform
