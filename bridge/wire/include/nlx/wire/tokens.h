// The literal tokens of the wire layouts, matched and produced exactly as written.
#pragma once

#include <string_view>

namespace nlx::wire {

// Start of the argument list inside a command's argument block, as the library writes
// it and as it arrives after the control has XML-escaped it.
inline constexpr std::u16string_view kArgumentMarker = u"<{fern}>";
inline constexpr std::u16string_view kEscapedArgumentMarker = u"&lt;{fern}&gt;";

// Escapes inside one argument, as the script library writes them.
inline constexpr std::u16string_view kCommaEscape = u"@co@";
inline constexpr std::u16string_view kQuoteEscape = u"@dq@";
inline constexpr std::u16string_view kAmpersandEscape = u"@amp@";
// Shorter escapes the runtime also decodes; `@q@` is how results carry inner quotes.
inline constexpr std::u16string_view kShortQuoteEscape = u"@q@";
inline constexpr std::u16string_view kShortCommaEscape = u"@c@";

// Separates the function path and the arguments of a call into the movie.
inline constexpr std::u16string_view kCallSeparator = u"!}}v{}!";

// Descriptions and event parameters.
inline constexpr std::u16string_view kFieldSeparator = u"<{f}>";
inline constexpr std::u16string_view kEntrySeparator = u"<{!f!}>";
inline constexpr std::u16string_view kPathSeparator = u"<{!!f!!}>";
inline constexpr std::u16string_view kDefinitionEnd = u"<{!f!!}>";

// Separates the four fields of an event record handed to the event raiser.
inline constexpr std::u16string_view kEventFieldSeparator = u"{}";

// The function a movie of script version 3 registers for events and calls.
inline constexpr std::u16string_view kEventCallbackName = u"NLXAS3EVENTCALLBACK";
// The library's event dispatcher and the variable it watches for calls.
inline constexpr std::u16string_view kDispatchEventPath = u"nlx.__dispatchEvent";
inline constexpr std::u16string_view kCallFunctionVariable = u"nlx.__callFunction";

}  // namespace nlx::wire
