#include "nlx/wire/argument_block.h"

#include "nlx/wire/text_operations.h"
#include "nlx/wire/tokens.h"

namespace nlx::wire {

namespace {

// The escapes inside one argument, in the order they must be undone. The combined
// forms come before the single ones they contain, so `@q@c@q@` reads as `"c"`.
struct Replacement {
  std::u16string_view from;
  std::u16string_view to;
};

constexpr Replacement kArgumentEscapes[] = {
    {u"&apos;", u"'"},
    {u"@co@", u","},
    {u"@dq@", u"\""},
    {u"@q@c@q@", u"\"c\""},
    {u"@c@q@c@", u"\",\""},
    {u"@c@", u","},
    {u"@q@", u"\""},
};

// The control's entities for < and >, then the library's `&`, which comes last so that
// an argument holding the text `&lt;` (sent as `@amp@lt;`) keeps it.
constexpr Replacement kCharacterEscapes[] = {
    {u"&lt;", u"<"},
    {u"&gt;", u">"},
    {u"@amp@", u"&"},
};

// Most pieces hold none of the escapes: only rebuild the text when one occurs.
void replaceWhereFound(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  if (text.find(from) != std::u16string::npos) text = replaceAll(text, from, to);
}

}  // namespace

std::vector<std::u16string> decodeArguments(std::u16string_view block) {
  size_t marker = block.find(kEscapedArgumentMarker);
  size_t markerLength = kEscapedArgumentMarker.size();
  if (marker == std::u16string_view::npos) {
    marker = block.find(kArgumentMarker);
    markerLength = kArgumentMarker.size();
  }
  if (marker == std::u16string_view::npos) return {};

  std::u16string list = replaceAll(block.substr(marker + markerLength), u"&quot;", u"");
  std::vector<std::u16string> arguments = splitText(list, u",");
  for (auto& argument : arguments) {
    // Every escape begins with one of these; most arguments hold none of them.
    if (argument.find_first_of(u"&@\\") == std::u16string::npos) continue;
    // A `\"` can only come over the wire when quotes arrive unescaped; it is removed
    // here, before the escapes are undone, so that a `\` followed by a quote the
    // library escaped as `@dq@` (for example inside a JSON text) survives.
    replaceWhereFound(argument, u"\\\"", u"");
    for (const auto& step : kArgumentEscapes) replaceWhereFound(argument, step.from, step.to);
    for (const auto& step : kCharacterEscapes) replaceWhereFound(argument, step.from, step.to);
  }
  return arguments;
}

std::u16string escapeStringArgument(std::u16string_view argument) {
  std::u16string escaped = replaceAll(argument, u",", kCommaEscape);
  escaped = replaceAll(escaped, u"\"", kQuoteEscape);
  return replaceAll(escaped, u"&", kAmpersandEscape);
}

std::u16string buildArgumentBlock(const std::vector<std::u16string>& argumentTexts) {
  if (argumentTexts.empty()) return {};
  std::u16string block(kArgumentMarker);
  block.append(u"\"");
  block.append(joinText(argumentTexts, u"\",\""));
  block.append(u"\"");
  return block;
}

}  // namespace nlx::wire
