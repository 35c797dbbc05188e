// How numbers that arrive as text (a command's form id) are read.
#pragma once

#include <cstdint>
#include <string_view>

namespace nlx {

// Base-10 leading number: white space and one sign allowed, conversion stops at the first
// non-digit, no digits read as 0. Values beyond the 32-bit range saturate at its ends.
int32_t leadingInteger(std::u16string_view text);

}  // namespace nlx
