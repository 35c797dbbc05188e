// A trace() text as the lines nlx-run prints: line feeds end a line, and so do carriage
// returns unless they are kept as written (a single movie's run prints them raw, as the
// reference player's log has them); a text that ends with a break prints an empty line
// after it.
#pragma once

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "avm1/text.h"

namespace nlx::run {

enum class CarriageReturns { BreakLines, AsWritten };

inline void emitTraceLines(const std::u16string& text, const std::function<void(const std::string&)>& emit,
                           CarriageReturns returns = CarriageReturns::BreakLines) {
  std::string s = avm1::utf16ToUtf8(text);
  if (s.empty()) {
    emit("");
    return;
  }
  if (returns == CarriageReturns::BreakLines) std::replace(s.begin(), s.end(), '\r', '\n');
  std::stringstream lines(s);
  std::string line;
  while (std::getline(lines, line)) emit(line);
  if (s.back() == '\n') emit("");
}

}  // namespace nlx::run
