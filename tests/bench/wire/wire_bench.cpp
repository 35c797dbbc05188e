// Times decodeArguments and encodeResult on typical commands and on large ones, and
// shows that the time grows linearly with the size: for each size the time ratio to
// the typical case is printed next to the size ratio, and the time per character is
// printed so that a flat column means linear growth.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "nlx/wire/argument_block.h"
#include "nlx/wire/command_request.h"
#include "nlx/wire/result_encoding.h"

using Clock = std::chrono::steady_clock;
using namespace nlx::wire;

namespace {

size_t sink = 0;  // keeps the work from being optimised away

// Nanoseconds per call, from repeating the call for about `budgetMs` milliseconds and
// keeping the best of three such rounds.
template <typename F>
double nanosecondsPerCall(F&& call, double budgetMs = 150) {
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    size_t iterations = 0;
    auto start = Clock::now();
    double elapsedNs = 0;
    do {
      for (int i = 0; i < 16; ++i) sink += call();
      iterations += 16;
      elapsedNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    } while (elapsedNs < budgetMs * 1e6 / 3);
    best = std::min(best, elapsedNs / iterations);
  }
  return best;
}

// A block as the control delivers it: the library's escapes, then the control's.
std::u16string deliveredBlock(const std::vector<std::u16string>& arguments) {
  std::vector<std::u16string> escaped;
  for (const auto& argument : arguments) escaped.push_back(escapeStringArgument(argument));
  const std::u16string request = buildCommandRequest(u"nlx.m.f", {u"000001", buildArgumentBlock(escaped)});
  return std::u16string(splitCommandRequest(request).block);
}

// Script text of about `length` characters with the characters the layouts escape.
std::u16string scriptText(size_t length) {
  const std::u16string piece = u"Name, \"quoted\" & <tag> C:\\dir\\file.txt it's ";
  std::u16string text;
  while (text.size() < length) text.append(piece);
  text.resize(length);
  return text;
}

struct Row {
  const char* label;
  size_t size;
  double ns;
};

void printRows(const char* operation, const std::vector<Row>& rows) {
  std::printf("\n%s\n", operation);
  std::printf("  %-22s %10s %12s %9s %12s %12s\n", "input", "chars", "time/call", "ns/char", "time ratio",
              "size ratio");
  const Row& base = rows.front();
  for (const Row& row : rows) {
    std::printf("  %-22s %10zu %9.3f us %9.3f %12.1f %12.1f\n", row.label, row.size, row.ns / 1000, row.ns / row.size,
                row.ns / base.ns, double(row.size) / base.size);
  }
  const Row& a = rows[rows.size() - 2];
  const Row& b = rows.back();
  std::printf("  growth between the two largest: time x%.2f for size x%.2f (linear gives equal factors)\n", b.ns / a.ns,
              double(b.size) / a.size);
}

}  // namespace

int main() {
  std::printf("wire encoding benchmark: decodeArguments and encodeResult\n");

  // Decoding: a typical getEnvVar("PATH"), a typical three-argument call, then one
  // large argument of 4, 16 and 64 Ki characters.
  std::vector<Row> decodeRows;
  struct DecodeInput {
    const char* label;
    std::u16string block;
  };
  std::vector<DecodeInput> decodeInputs = {
      {"typical: getEnvVar", deliveredBlock({u"PATH"})},
      {"typical: 3 arguments", deliveredBlock({u"Note", u"C:\\Show\\note.swf", u"say \"hi\", then go"})},
      {"large: 4 Ki", deliveredBlock({scriptText(4 * 1024)})},
      {"large: 16 Ki", deliveredBlock({scriptText(16 * 1024)})},
      {"large: 64 Ki", deliveredBlock({scriptText(64 * 1024)})},
  };
  for (const auto& input : decodeInputs) {
    double ns = nanosecondsPerCall([&] { return decodeArguments(input.block).size(); });
    decodeRows.push_back({input.label, input.block.size(), ns});
  }
  printRows("decodeArguments (sizes are block characters as the control delivers them)", decodeRows);

  // Encoding: a typical quoted path, a typical array, then quoted strings of the
  // same large sizes.
  std::vector<Row> encodeRows;
  struct EncodeInput {
    const char* label;
    std::u16string result;
  };
  std::vector<EncodeInput> encodeInputs = {
      {"typical: path", u"\"C:\\Apps\\Show\\\""},
      {"typical: array", u"[\"Main\",\"Note\",\"say @q@hi@q@\"]"},
      {"large: 4 Ki", u"\"" + scriptText(4 * 1024) + u"\""},
      {"large: 16 Ki", u"\"" + scriptText(16 * 1024) + u"\""},
      {"large: 64 Ki", u"\"" + scriptText(64 * 1024) + u"\""},
  };
  for (const auto& input : encodeInputs) {
    double ns = nanosecondsPerCall([&] { return encodeResult(input.result).size(); });
    encodeRows.push_back({input.label, input.result.size(), ns});
  }
  printRows("encodeResult (sizes are result characters)", encodeRows);

  std::printf("\n(checksum %zu)\n", sink % 10);
  return 0;
}
