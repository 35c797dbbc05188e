// The result texts of the Application module, kept apart from the platform calls so the
// exact quoting rules can be checked natively.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nlx::application {

// The marker a variable lookup answers for a name the projector does not hold.
inline constexpr char16_t kNotFoundMarker[] = u"nlx_notfound";

// `text` between double quotes, unchanged inside.
std::u16string quoted(std::u16string_view text);

// One command-line argument by the index the movie gives: argv[n] between quotes for
// 1 <= n < argc (the program path at 0 is never given), `""` otherwise.
std::u16string commandLineArgumentResult(const std::vector<std::u16string>& argv, std::u16string_view indexText);

// An environment value as the movie reads it: backslashes doubled, between quotes; an
// unset or empty variable gives the empty text.
std::u16string environmentValueResult(std::u16string_view value);
// The same, turning the value held in `text` into its result where it lies.
void makeEnvironmentValueResult(std::u16string& text);

// A stored variable's value: the marker answers `"nlx_notfound"`; any other value is
// put between quotes with quoteInner applied.
std::u16string variableResult(std::u16string_view value);

// The application title as the `title` property reads it: between quotes with
// quoteInner applied, so a title that is itself quoted reads back with its quotes.
std::u16string titleResult(std::u16string_view title);

// The names in array notation: `["a","b"]`, `[]` for none.
std::u16string formNamesResult(const std::vector<std::u16string>& names);

// The part after the last backslash; the whole text when it has none.
std::u16string fileNameOfPath(std::u16string_view path);

// The lines printVar prints: the text split at every carriage return, empty pieces kept.
std::vector<std::u16string> printedLines(std::u16string_view text);

}  // namespace nlx::application
