// A loaded library: frees the module it loaded itself, never one it only borrows.
#pragma once
#include <windows.h>
#include <string>

namespace nlx::platform {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  virtual ~DynamicLibrary();

  // Frees the module held so far (failing if that fails), then loads `path`.
  bool load(const std::u16string& path);
  // Holds `module`, loaded by someone else, without ever freeing it.
  void borrow(HMODULE module);
  // Address of an exported symbol, or null.
  FARPROC symbol(const char* name) const;
  // Frees an owned module; true when there was nothing to free (none, or a borrowed one).
  bool unload();
  HMODULE handle() const { return module_; }

 private:
  DWORD borrowed_ = 0;
  HMODULE module_ = nullptr;
};

}  // namespace nlx::platform
