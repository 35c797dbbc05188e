// Parses ActionScript 1/2 tokens into statements (ECMAScript 3 syntax, type annotations
// accepted and dropped, AS2 classes and interfaces). Throws CompileError.
#pragma once

#include <vector>

#include "ast.h"
#include "lexer.h"

namespace nlx::asc {

std::vector<NodePtr> parseProgram(const std::vector<Token>& tokens);

}  // namespace nlx::asc
