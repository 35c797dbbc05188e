// The lock library the projector carries as resource BIN 140: written into the run's
// temporary folder, loaded from there by its full path and resolved export by export.
// It stays loaded until unload, which tells it to put everything back first.
#pragma once
#include <windows.h>
#include <string>

#include "nlx/kiosk/lock_calls.h"
#include "nlx/lock/lock_exports.h"

namespace nlx::kiosk {

class LockLibrary : public LockCalls {
 public:
  // `temporaryFolder` is borrowed: the run's folder, known once start-up has made it.
  explicit LockLibrary(const std::u16string& temporaryFolder) : temporaryFolder_(temporaryFolder) {}
  ~LockLibrary() override { unload(); }
  LockLibrary(const LockLibrary&) = delete;
  LockLibrary& operator=(const LockLibrary&) = delete;

  // Once per run: a loaded library answers true again. False for a missing or empty
  // resource, a file that cannot be written in full, a library that does not load, or
  // the first export it lacks (the library is then unloaded again and the table empty).
  bool load() override;
  // wlExit, then FreeLibrary; the table is emptied. Nothing when not loaded.
  void unload();
  bool loaded() const { return module_ != nullptr; }
  // The entry of kExportNames[index]; null until resolved.
  FARPROC entry(size_t index) const { return index < lock::kExportCount ? entries_[index] : nullptr; }
  const std::u16string& libraryPath() const { return path_; }

  void disableKey(uint32_t window, uint32_t virtualKey, uint32_t modifiers, uint32_t disable) override;
  void disableItem(uint32_t item, uint32_t disable) override;
  uint32_t isGinaInstalled() override;
  void installGina(uint32_t argument) override;
  void uninstallGina(uint32_t argument) override;
  const char16_t* libraryFolder() override { return temporaryFolder_.c_str(); }

 private:
  template <typename Function>
  Function function(lock::Export which) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(entries_[static_cast<size_t>(which)]));
  }
  bool writeLibraryFile();

  const std::u16string& temporaryFolder_;
  std::u16string path_;
  HMODULE module_ = nullptr;
  FARPROC entries_[lock::kExportCount] = {};
};

}  // namespace nlx::kiosk
