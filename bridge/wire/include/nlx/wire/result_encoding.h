// The text handed back to the control as a command's value.
#pragma once

#include <string>
#include <string_view>

namespace nlx::wire {

// `<string>` + the escaped result + `</string>`. After the control has decoded the
// entities the script library sees the result with its outer quotes, the inner quotes
// of a plain string as `@q@` and every backslash doubled. The empty result gives
// `<string></string>`.
std::u16string encodeResult(std::u16string_view result);

// The same text appended to `out`, so a caller can build its answer in a string it
// already holds.
void appendEncodedResult(std::u16string& out, std::u16string_view result);

}  // namespace nlx::wire
