// Test helpers: compile a source text and list its first script as one line of actions,
// with constant-pool entries written out, so expected sequences read like code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nlx::asc::testing {

// The movie bytes for `source` at `version`; throws CompileError.
std::vector<uint8_t> compileMovie(const std::string& source, int version = 8);
// The first DoAction of the compiled source, as "Action operands; Action; ...".
// Branch targets are shown as @index of the target action.
std::string compiledListing(const std::string& source, int version = 8);
// The compile error text ("file:line:column: message"), or "" when it compiles.
std::string compileError(const std::string& source, int version = 8);

}  // namespace nlx::asc::testing
