// Test helper: UTF-16 test texts as readable narrow text for failure messages.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

inline std::string readable(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out.append(buffer);
    }
  }
  return out;
}
