// Feeds arbitrary text through everything that takes apart what arrives from a movie:
// the request splitting, the argument decoding, and, for the other direction, the
// result encoding and the model of the library's value reading. Input bytes are read
// as little-endian UTF-16 code units, so unpaired surrogates and NULs are covered too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nlx/wire/argument_block.h"
#include "nlx/wire/command_request.h"
#include "nlx/wire/result_encoding.h"
#include "nlx/wire/text_operations.h"
#include "nlx/wire/value_notation.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The argument reading done step by step over whole texts, the slow way: the decoder
// reads the list in one pass and must find the same arguments.
std::vector<std::u16string> argumentsStepByStep(std::u16string_view block) {
  size_t marker = block.find(u"&lt;{fern}&gt;");
  size_t length = 14;
  if (marker == std::u16string_view::npos) {
    marker = block.find(u"<{fern}>");
    length = 8;
  }
  if (marker == std::u16string_view::npos) return {};
  std::vector<std::u16string> pieces =
      nlx::wire::splitText(nlx::wire::replaceAll(block.substr(marker + length), u"&quot;", u""), u",");
  for (auto& piece : pieces) {
    for (const auto& [from, to] : {std::pair<std::u16string_view, std::u16string_view>{u"\\\"", u""},
                                   {u"&apos;", u"'"},
                                   {u"@co@", u","},
                                   {u"@dq@", u"\""},
                                   {u"@q@c@q@", u"\"c\""},
                                   {u"@c@q@c@", u"\",\""},
                                   {u"@c@", u","},
                                   {u"@q@", u"\""},
                                   {u"&lt;", u"<"},
                                   {u"&gt;", u">"},
                                   {u"@amp@", u"&"}})
      piece = nlx::wire::replaceAll(piece, from, to);
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  text.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  using namespace nlx::wire;
  CommandRequest parts = splitCommandRequest(text);
  // The pieces are found independently and may overlap, but each lies inside the text.
  for (const auto* piece : {&parts.name, &parts.formIdText, &parts.block})
    require(piece->size() <= text.size() && text.find(*piece) != std::u16string::npos);

  // One argument per comma plus one: the list never outgrows its input.
  auto fromBlock = decodeArguments(parts.block);
  auto fromWhole = decodeArguments(text);
  require(fromBlock.size() <= parts.block.size() + 1);
  require(fromWhole.size() <= text.size() + 1);
  require(fromWhole == argumentsStepByStep(text));
  // A list kept from the last reading is read over completely.
  decodeArgumentsInto(parts.block, fromWhole);
  require(fromWhole == fromBlock);

  // Whatever a method returns is wrapped once and has no bare markup characters left.
  std::u16string encoded = encodeResult(text);
  require(encoded.size() >= 17 && encoded.compare(0, 8, u"<string>") == 0);
  require(encoded.compare(encoded.size() - 9, 9, u"</string>") == 0);
  for (size_t i = 8; i + 9 < encoded.size(); ++i)
    require(encoded[i] != u'<' && encoded[i] != u'>' && encoded[i] != u'"');

  readScriptValue(text);
  return 0;
}
