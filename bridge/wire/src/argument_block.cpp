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
    {u"&apos;", u"'"},      {u"@co@", u","}, {u"@dq@", u"\""}, {u"@q@c@q@", u"\"c\""},
    {u"@c@q@c@", u"\",\""}, {u"@c@", u","},  {u"@q@", u"\""},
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

// The escapes of one argument undone in their order. Every escape begins with `&`, `@`
// or `\`; the caller has seen whether the piece holds one, and most hold none.
void undoEscapes(std::u16string& argument, bool mayHoldEscapes) {
  if (!mayHoldEscapes) return;
  // A `\"` can only come over the wire when quotes arrive unescaped; it is removed
  // here, before the escapes are undone, so that a `\` followed by a quote the
  // library escaped as `@dq@` (for example inside a JSON text) survives.
  replaceWhereFound(argument, u"\\\"", u"");
  for (const auto& step : kArgumentEscapes) replaceWhereFound(argument, step.from, step.to);
  for (const auto& step : kCharacterEscapes) replaceWhereFound(argument, step.from, step.to);
}

}  // namespace

std::vector<std::u16string> decodeArguments(std::u16string_view block) {
  std::vector<std::u16string> arguments;
  decodeArgumentsInto(block, arguments);
  return arguments;
}

void decodeArgumentsInto(std::u16string_view block, std::vector<std::u16string>& arguments) {
  size_t marker = block.find(kEscapedArgumentMarker);
  size_t markerLength = kEscapedArgumentMarker.size();
  if (marker == std::u16string_view::npos) {
    marker = block.find(kArgumentMarker);
    markerLength = kArgumentMarker.size();
  }
  if (marker == std::u16string_view::npos) {
    arguments.clear();
    return;
  }

  // One pass over the list: every `&quot;` is dropped and the text split at each `,`
  // as it is met. A `&quot;` holds no comma, so this is the deletion over the whole list
  // followed by the split, without the intermediate text.
  constexpr std::u16string_view kQuoteEntity = u"&quot;";
  const std::u16string_view list = block.substr(marker + markerLength);
  size_t count = 0;
  const auto nextPiece = [&]() -> std::u16string& {
    if (count == arguments.size()) arguments.emplace_back();
    std::u16string& piece = arguments[count++];
    piece.clear();
    return piece;
  };
  std::u16string* piece = &nextPiece();
  size_t run = 0;        // start of the characters not yet copied into the piece
  bool escapes = false;  // the piece holds a character an escape begins with
  for (size_t i = 0; i < list.size();) {
    const char16_t c = list[i];
    if (c == u',') {
      piece->append(list.substr(run, i - run));
      undoEscapes(*piece, escapes);
      piece = &nextPiece();
      escapes = false;
      run = ++i;
    } else if (c == u'&' && list.compare(i, kQuoteEntity.size(), kQuoteEntity) == 0) {
      piece->append(list.substr(run, i - run));
      i += kQuoteEntity.size();
      run = i;
    } else {
      escapes = escapes || c == u'&' || c == u'@' || c == u'\\';
      ++i;
    }
  }
  piece->append(list.substr(run));
  undoEscapes(*piece, escapes);
  arguments.resize(count);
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
