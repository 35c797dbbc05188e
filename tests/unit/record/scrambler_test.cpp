#include "nlx/record/scrambler.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace nlx {
namespace {

constexpr record::ScrambleKind kKinds[] = {record::ScrambleKind::String, record::ScrambleKind::EmbeddedFile,
                                           record::ScrambleKind::SplashImage, record::ScrambleKind::TrayIconImage,
                                           record::ScrambleKind::MovieData};

std::vector<uint8_t> counting(size_t n) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), uint8_t{7});
  return v;
}

TEST(Scrambler, KindsHaveDistinctAddends) {
  for (auto a : kKinds)
    for (auto b : kKinds)
      if (a != b) { EXPECT_NE(record::scrambleAddend(a), record::scrambleAddend(b)); }
}

TEST(Scrambler, RunRuleFollowsTheFormulaAndUndoesItself) {
  for (size_t n : {0u, 1u, 5u, 300u}) {
    for (auto kind : kKinds) {
      const auto plain = counting(n);
      auto data = plain;
      record::scrambleRun(data.data(), n, kind);
      for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(data[i],
                  plain[i] ^ static_cast<uint8_t>(i * record::kScrambleMultiplier + n + record::scrambleAddend(kind)));
      record::scrambleRun(data.data(), n, kind);
      EXPECT_EQ(data, plain);
    }
  }
}

TEST(Scrambler, ShortStringsUseTheRunRule) {
  auto data = counting(record::kStringBlockLength - 1);
  auto expected = data;
  record::scrambleString(data.data(), data.size());
  record::scrambleRun(expected.data(), expected.size(), record::ScrambleKind::String);
  EXPECT_EQ(data, expected);
}

// Strings of B bytes or more change one byte per full block and scramble the tail as a
// run of its own length; past B blocks the changed byte wraps within its block.
TEST(Scrambler, LongStringsChangeOneByteperBlockAndTheTail) {
  constexpr size_t B = record::kStringBlockLength;
  for (size_t n : {B, B + 3, 3 * B + B - 1, B * B, B * B + B + 1, 3 * B * B + 17}) {
    SCOPED_TRACE(n);
    const auto plain = counting(n);
    auto data = plain;
    record::scrambleString(data.data(), n);
    const size_t blocks = n / B, tail = n % B;
    std::vector<uint8_t> expected = plain;
    for (size_t k = 0; k < blocks; ++k)
      expected[k * B + k % B] ^=
          static_cast<uint8_t>(k * record::kScrambleMultiplier + record::scrambleAddend(record::ScrambleKind::String));
    for (size_t j = 0; j < tail; ++j)
      expected[blocks * B + j] ^= record::scrambleKeyByte(record::ScrambleKind::String, j, tail);
    EXPECT_EQ(data, expected);
    size_t changed = 0;
    for (size_t i = 0; i < blocks * B; ++i) changed += data[i] != plain[i];
    EXPECT_LE(changed, blocks);
    record::scrambleString(data.data(), n);
    EXPECT_EQ(data, plain);
  }
}

}  // namespace
}  // namespace nlx
