// Code generation: statements of one frame script (or init script) into one action
// block for SWF versions 5 to 8. Functions become DefineFunction below SWF 7 and
// DefineFunction2 with registers from SWF 7. Throws CompileError for constructs the
// chosen version cannot express.
#pragma once

#include <cstdint>
#include <vector>

#include "ast.h"

namespace nlx::asc {

std::vector<uint8_t> compileActionBlock(const std::vector<const Node*>& statements, uint8_t swfVersion);

}  // namespace nlx::asc
