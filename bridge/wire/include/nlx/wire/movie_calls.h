// The texts by which the runtime calls a script function of a movie. Arguments are
// inserted as they are: an argument holding a separator is split there by the movie.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nlx::wire {

// The arguments joined with `!}}v{}!`, the way every call form carries them.
std::u16string joinCallArguments(const std::vector<std::u16string>& arguments);

// An argument text split at `delimiter` and re-joined with `!}}v{}!`: how event raisers
// hand over their arguments (`a,b` with `,` gives `a!}}v{}!b`).
std::u16string callArgumentsFromDelimited(std::u16string_view argumentText, std::u16string_view delimiter);

// Value for the variable the script-version-2 library watches: path + `!}}v{}!` +
// joined arguments. The separator is always written, so a call without arguments ends
// with it and arrives as one empty argument.
std::u16string variableCallText(std::u16string_view functionPath, std::u16string_view joinedArguments);

// Direct call of a script-version-3 movie's function:
// <invoke name="F" returntype="xml"><arguments><string>A</string>...</arguments></invoke>
std::u16string directCallRequest(std::u16string_view functionPath, const std::vector<std::u16string>& arguments);

// Call of a script-version-3 movie's registered event callback, whose single argument
// is the whole variable-form text.
std::u16string eventCallbackRequest(std::u16string_view functionPath, std::u16string_view joinedArguments);

}  // namespace nlx::wire
