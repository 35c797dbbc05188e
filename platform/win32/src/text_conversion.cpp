#include "nlx/platform/text_conversion.h"
#include <cstdlib>
#include "wide_text.h"

namespace nlx::platform {

std::optional<std::string> toNarrow(const std::u16string& wideText) {
  const wchar_t* source = detail::wide(wideText);
  std::size_t length = std::wcstombs(nullptr, source, 0);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  std::string narrow(length, '\0');
  if (std::wcstombs(narrow.data(), source, length + 1) != length) return std::nullopt;
  return narrow;
}

std::optional<std::u16string> toWide(const std::string& narrowText) {
  std::size_t length = std::mbstowcs(nullptr, narrowText.c_str(), 0);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  std::wstring buffer(length, L'\0');
  if (std::mbstowcs(buffer.data(), narrowText.c_str(), length + 1) != length) return std::nullopt;
  return detail::fromWide(buffer.data(), length);
}

}  // namespace nlx::platform
