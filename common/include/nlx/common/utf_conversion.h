// Conversions between UTF-8 (files, records, the command line of the tools) and the
// UTF-16 text the runtime works in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nlx::common {

// Decodes UTF-8 exactly as MultiByteToWideChar(CP_UTF8, 0, ...) does (checked against it
// under Wine on generated input). Ill-formed input becomes U+FFFD:
// - a byte that never starts a sequence (80..C1, F5..FF) gives one U+FFFD;
// - a lead byte whose sequence would run past the end of the input turns the whole rest
//   of the input into one U+FFFD (the bytes after it are lost, even plain ASCII);
// - a lead byte followed by a byte that is not a continuation byte gives one U+FFFD and
//   decoding resumes at that byte;
// - a continuation byte after the lead that the lead does not allow (overlong forms after
//   E0 and F0, surrogates after ED, values above U+10FFFF after F4) is swallowed together
//   with the lead into one U+FFFD;
// - a sequence cut short later by a byte that is not a continuation gives one U+FFFD for
//   the bytes so far, and decoding resumes at that byte.
// Zero bytes are decoded like any other character. With flags 0 the Windows function does
// not fail on any non-empty input, so this has no failure either.
std::u16string utf8ToUtf16(const uint8_t* data, size_t size);
inline std::u16string utf8ToUtf16(std::string_view text) {
  return utf8ToUtf16(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD (EF BF BD), as
// WideCharToMultiByte(CP_UTF8, 0, ...) does.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace nlx::common
