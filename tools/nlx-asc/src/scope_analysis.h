// What a function body declares and uses, found before its code is generated: the
// locals (hoisted `var`s and function declarations), the names nested functions reach
// through the scope chain, the special values it reads (`this`, `arguments`, `super`,
// `_root`, `_parent`, `_global`) and whether it resolves names dynamically (`with`,
// `eval`, `set`), which rules out registers for its locals.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "ast.h"

namespace nlx::asc {

struct ScopeInfo {
  std::vector<std::string> locals;  // declaration order, parameters excluded
  std::set<std::string> localSet;
  std::set<std::string> capturedByNested;
  std::vector<const Node*> functionDeclarations;  // hoisted, in source order
  bool usesThis = false, usesArguments = false, usesSuper = false;
  bool usesRoot = false, usesParent = false, usesGlobal = false;
  bool dynamicNames = false;
  std::set<std::string> usedNames;  // identifiers read or written directly in this body
};

// A function's body; `parameters` are excluded from `locals`.
ScopeInfo analyzeFunction(const FunctionNode& function);
// Top-level statements of a frame script.
ScopeInfo analyzeStatements(const std::vector<const Node*>& statements);

}  // namespace nlx::asc
