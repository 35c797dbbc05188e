// Turns a parsed source (statements and `#` directives) into a whole SWF movie: the
// header, frames with labels and scripts, init scripts, sprites, simple shapes, text
// fields and exported names. Throws CompileError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ast.h"
#include "nlx/swf/types.h"

namespace nlx::asc {

// Settings given on the command line; they win over the source's directives.
struct MovieOverrides {
  std::optional<uint8_t> version;
  std::optional<int> width, height;  // pixels
  std::optional<double> frameRate;
  std::optional<swf::Rgba> background;
  std::optional<bool> compress;
};

std::vector<uint8_t> buildMovie(const std::vector<NodePtr>& program, const MovieOverrides& overrides);

}  // namespace nlx::asc
