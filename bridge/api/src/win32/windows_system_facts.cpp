#include "nlx/api/windows_system_facts.h"

#include <windows.h>

#include <vector>

#include "nlx/platform/paths.h"

namespace nlx::api {

std::u16string WindowsSystemFacts::executableFileName(size_t bufferChars) const {
  if (bufferChars == 0) return {};
  // A name longer than the buffer arrives cut: the system fills the buffer (with or
  // without the closing zero, depending on the version), and the cut text is used.
  std::vector<wchar_t> buffer(bufferChars + 1, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(bufferChars));
  size_t used = length < bufferChars ? length : bufferChars;
  while (used > 0 && buffer[used - 1] == L'\0') --used;
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), used);
}

int WindowsSystemFacts::screenWidth() const { return GetSystemMetrics(SM_CXSCREEN); }

int WindowsSystemFacts::screenHeight() const { return GetSystemMetrics(SM_CYSCREEN); }

std::u16string WindowsSystemFacts::temporaryPath() const { return platform::getTempPath(); }

std::u16string WindowsSystemFacts::specialFolder(int csidl) const { return platform::getSpecialFolder(csidl); }

}  // namespace nlx::api
