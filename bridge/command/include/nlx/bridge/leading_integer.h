// How numbers that arrive as text (a command's form id) are read.
#pragma once

#include <cstdint>
#include <string_view>

namespace nlx::bridge {

// Base-10 leading number: white space and one sign allowed, conversion stops at the first
// non-digit, no digits read as 0. Values beyond the 32-bit range saturate at its ends.
int32_t leadingInteger(std::u16string_view text);

// A form id given as text, read as leadingInteger reads it. Ids are never negative: a
// negative number gives kNoFormId, which no form has.
inline constexpr uint32_t kNoFormId = UINT32_MAX;
uint32_t formIdOfText(std::u16string_view text);

}  // namespace nlx::bridge
