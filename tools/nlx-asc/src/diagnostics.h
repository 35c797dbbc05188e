// Source positions and the compile error that stops compilation: reported as
// `file:line:column: message`.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace nlx::asc {

struct SourceLocation {
  std::shared_ptr<const std::string> file;
  int line = 1;
  int column = 1;
  std::string text() const {
    return (file ? *file : std::string("<input>")) + ":" + std::to_string(line) + ":" + std::to_string(column);
  }
};

class CompileError : public std::runtime_error {
 public:
  CompileError(const SourceLocation& where, const std::string& message)
      : std::runtime_error(where.text() + ": " + message) {}
};

}  // namespace nlx::asc
