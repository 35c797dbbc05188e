// Small string operations shared by the bridge and the modules. Their edge behaviour
// is part of the wire format: the script library relies on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nlx::wire {

// Pieces between occurrences of `delimiter`, left to right. Empty pieces stay, at the
// ends too, so there is always at least one piece. An empty delimiter gives the whole
// text as the only piece.
std::vector<std::u16string> splitText(std::u16string_view text, std::u16string_view delimiter);

// The parts with `separator` between neighbours; no parts give the empty text.
std::u16string joinText(const std::vector<std::u16string>& parts, std::u16string_view separator);

// Every occurrence of `from` replaced by `to`, searching on after each inserted `to`, so
// replacements never cascade. An empty `from` leaves the text as it is.
std::u16string replaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to);

// The text between an enclosing pair of double quotes (one pair only), else the text.
std::u16string stripQuotes(std::u16string_view text);

// For a text enclosed in double quotes, every double quote (the enclosing ones too)
// becomes `@q@`; any other text is returned unchanged.
std::u16string quoteInner(std::u16string_view text);

// Array notation for a delimited list: `a;b` with `;` gives `["a","b"]`, the empty text
// gives `[]`. Enclosing quotes of the whole text are stripped first; quotes inside a
// piece become `@q@`.
std::u16string formatArray(std::u16string_view text, std::u16string_view delimiter);

}  // namespace nlx::wire
