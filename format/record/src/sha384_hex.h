// The digest as the lowercase hexadecimal text the key schedule consumes.
#pragma once

#include <string_view>

namespace nlx::record {

inline std::string_view formatDigestHex(const unsigned char (&digest)[48], char (&out)[97]) {
  static const char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < 48; ++i) {
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 0xF];
  }
  out[96] = 0;
  return std::string_view(out, 96);
}

}  // namespace nlx::record
