// The calls of the lock library the Kiosk module makes, each with the library's own
// 32-bit arguments. The runtime's side is the loaded library; a test records the calls.
#pragma once
#include <cstdint>

namespace nlx::kiosk {

class LockCalls {
 public:
  virtual ~LockCalls() = default;
  // Writes, loads and resolves the library; false when any step fails.
  virtual bool load() = 0;
  virtual void disableKey(uint32_t window, uint32_t virtualKey, uint32_t modifiers, uint32_t disable) = 0;
  virtual void disableItem(uint32_t item, uint32_t disable) = 0;
  virtual uint32_t isGinaInstalled() = 0;
  virtual void installGina(uint32_t argument) = 0;
  virtual void uninstallGina(uint32_t argument) = 0;
  // The folder the library lies in: installing the logon screen runs there.
  virtual const char16_t* libraryFolder() = 0;
};

}  // namespace nlx::kiosk
