#include "nlx/kiosk/lock_library.h"

#include "nlx/platform/resources.h"
#include "nlx/record/file_stream.h"

namespace nlx::kiosk {
namespace {

using Unary = uint32_t(WINAPI*)(uint32_t);
using Binary = uint32_t(WINAPI*)(uint32_t, uint32_t);
using Quaternary = uint32_t(WINAPI*)(uint32_t, uint32_t, uint32_t, uint32_t);
using Nullary = uint32_t(WINAPI*)();

}  // namespace

bool LockLibrary::writeLibraryFile() {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  if (!platform::loadResource(platform::kLockLibraryResource, &bytes, &size)) return false;
  if (temporaryFolder_.empty()) return false;
  path_ = temporaryFolder_ + u"\\" + lock::kLibraryFileName;
  record::FileStream file;
  if (!file.open(path_, "wb+")) return false;
  const bool whole = file.writeBytes(bytes, size) == size;
  file.close();
  return whole;
}

bool LockLibrary::load() {
  if (module_ != nullptr) return true;
  if (!writeLibraryFile()) return false;
  module_ = LoadLibraryExW(reinterpret_cast<const wchar_t*>(path_.c_str()), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module_ == nullptr) return false;
  for (size_t index = 0; index < lock::kExportCount; ++index) {
    entries_[index] = GetProcAddress(module_, lock::kExportNames[index]);
    if (entries_[index] == nullptr) {
      // Not a library this runtime can use: nothing of it stays loaded.
      FreeLibrary(module_);
      module_ = nullptr;
      for (FARPROC& entry : entries_) entry = nullptr;
      return false;
    }
  }
  return true;
}

void LockLibrary::unload() {
  if (module_ == nullptr) return;
  if (auto exit = function<Nullary>(lock::Export::Exit)) exit();
  FreeLibrary(module_);
  module_ = nullptr;
  for (FARPROC& entry : entries_) entry = nullptr;
}

void LockLibrary::disableKey(uint32_t window, uint32_t virtualKey, uint32_t modifiers, uint32_t disable) {
  if (auto call = function<Quaternary>(lock::Export::DisableKey)) call(window, virtualKey, modifiers, disable);
}

void LockLibrary::disableItem(uint32_t item, uint32_t disable) {
  if (auto call = function<Binary>(lock::Export::DisableItem)) call(item, disable);
}

uint32_t LockLibrary::isGinaInstalled() {
  auto call = function<Nullary>(lock::Export::IsGinaInstalled);
  return call != nullptr ? call() : 0;
}

void LockLibrary::installGina(uint32_t argument) {
  if (auto call = function<Unary>(lock::Export::InstallGina)) call(argument);
}

void LockLibrary::uninstallGina(uint32_t argument) {
  if (auto call = function<Unary>(lock::Export::UninstallGina)) call(argument);
}

}  // namespace nlx::kiosk
