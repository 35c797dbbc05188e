// The argument block of a command: how the script library writes a call's arguments
// into the second request argument, and how the runtime reads them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nlx::wire {

// The runtime's reading of a block, possibly as the control escaped it. Without the
// argument marker the list is empty; `<{fern}>""` gives one empty argument.
std::vector<std::u16string> decodeArguments(std::u16string_view block);

// The same reading into `arguments`, whose strings are reused: a caller that keeps one
// list between commands decodes without allocating once the list has grown to fit.
void decodeArgumentsInto(std::u16string_view block, std::vector<std::u16string>& arguments);

// The library's escaping of one string argument: `,` `"` `&` as `@co@` `@dq@` `@amp@`.
std::u16string escapeStringArgument(std::u16string_view argument);

// The library's block for argument texts already escaped or converted: the marker, then
// the texts in quotes joined by `","`. No arguments give the empty block.
std::u16string buildArgumentBlock(const std::vector<std::u16string>& argumentTexts);

}  // namespace nlx::wire
