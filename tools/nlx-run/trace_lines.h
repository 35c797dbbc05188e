// A trace() text as the lines nlx-run prints: carriage returns and line feeds both end a
// line, and a text that ends with a break prints an empty line after it.
#pragma once

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "avm1/text.h"

namespace nlx::run {

inline void emitTraceLines(const std::u16string& text, const std::function<void(const std::string&)>& emit) {
  std::string s = avm1::utf16ToUtf8(text);
  if (s.empty()) {
    emit("");
    return;
  }
  std::replace(s.begin(), s.end(), '\r', '\n');
  std::stringstream lines(s);
  std::string line;
  while (std::getline(lines, line)) emit(line);
  if (s.back() == '\n') emit("");
}

}  // namespace nlx::run
