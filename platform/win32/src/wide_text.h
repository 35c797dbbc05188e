// Casts between the runtime's UTF-16 strings and the Win32 wide-character calls.
#pragma once
#include <cwchar>
#include <string>

namespace nlx::platform::detail {

inline const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline std::u16string fromWide(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
inline std::u16string fromWide(const wchar_t* text) { return fromWide(text, std::wcslen(text)); }

}  // namespace nlx::platform::detail
