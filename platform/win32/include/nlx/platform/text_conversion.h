// Conversions between wide text and narrow text in the runtime library's current locale
// (the program never changes it, so this is the "C" locale).
#pragma once
#include <optional>
#include <string>

namespace nlx::platform {

// Nothing when a character has no narrow form in the locale.
std::optional<std::string> toNarrow(const std::u16string& wideText);
// Nothing when the bytes are not valid narrow text in the locale.
std::optional<std::u16string> toWide(const std::string& narrowText);

}  // namespace nlx::platform
