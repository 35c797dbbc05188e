// Conversions between UTF-8 (files, records, the command line of the tools) and the
// UTF-16 text the runtime works in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nlx {

// Decodes UTF-8 exactly as MultiByteToWideChar(CP_UTF8, 0, ...) does on current Windows:
// every maximal ill-formed subsequence (a stray continuation byte, a lead byte not
// followed by enough valid continuation bytes, an overlong form, an encoded surrogate or
// a value above U+10FFFF) becomes one U+FFFD, and decoding resumes at the byte that broke
// the sequence. Zero bytes are decoded like any other character. With flags 0 the
// Windows function cannot fail on any input, so neither does this.
std::u16string utf8ToUtf16(const uint8_t* data, size_t size);
inline std::u16string utf8ToUtf16(std::string_view text) {
  return utf8ToUtf16(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD (EF BF BD), as
// WideCharToMultiByte(CP_UTF8, 0, ...) does.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace nlx
