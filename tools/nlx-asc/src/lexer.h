// Turns ActionScript source into tokens. `#include "file"` lines are expanded here, so
// the parser sees one token stream whose positions still name the included files;
// every other `#` line becomes a directive token for the movie description.
#pragma once

#include <string>
#include <vector>

#include "diagnostics.h"

namespace nlx::asc {

enum class TokenKind { Identifier, Number, String, Punctuator, Directive, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // identifier, punctuator, decoded string (UTF-8), directive line after '#'
  double number = 0;
  bool newlineBefore = false;
  SourceLocation where;
};

// Reads and tokenises `path` (and what it includes). Throws CompileError.
std::vector<Token> tokenizeFile(const std::string& path);
// Tokenises text held in memory; `name` is used in messages and to resolve includes.
std::vector<Token> tokenizeText(const std::string& text, const std::string& name);

}  // namespace nlx::asc
