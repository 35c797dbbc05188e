#include "nlx/record/record_marker.h"
#include "nlx/record/marker_pair_search.h"

#include <gtest/gtest.h>

#include <random>

#include "record_test_support.h"

namespace nlx {
namespace {

using testing::concat;
using testing::streamOver;

const std::vector<uint8_t> kMarker = {0x14, 0x09, 0x13, 0x49, 0x49, 0x13, 0x09, 0x14};

TEST(RecordMarker, AssemblesTheEightBytes) {
  const auto marker = record::recordMarker();
  EXPECT_EQ(std::vector<uint8_t>(marker.begin(), marker.end()), kMarker);
}

TEST(RecordMarker, ScanCases) {
  const size_t kBlock = size_t{1} << 20;  // the scan's read size
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int64_t after;  // position after the marker, -1 when none is found
  };
  const Case cases[] = {
      {"at the start", concat({kMarker, {1}}), 8},
      {"after other bytes", concat({{1, 2, 0x14, 0x07}, kMarker}), 12},
      {"only one preceded by 0x14 is not found", concat({{7, 0x14}, kMarker, {0}}), -1},
      {"a later marker is found after the failed one", concat({{0x14}, kMarker, {0}, kMarker}), 18},
      {"partial marker at the end", {0x14, 0x09, 0x13, 0x49, 0x49, 0x13, 0x09}, -1},
      {"empty file", {}, -1},
      {"across a block boundary", concat({std::vector<uint8_t>(kBlock - 3, 0), kMarker}),
       static_cast<int64_t>(kBlock + 5)},
      {"0x14 breaking the match is not retried across blocks",
       concat({std::vector<uint8_t>(kBlock - 1, 0), {0x14}, kMarker}), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = streamOver(c.bytes);
    const bool found = record::findRecordMarker(*s);
    EXPECT_EQ(found, c.after >= 0);
    if (found) { EXPECT_EQ(s->tell(), c.after); }
  }
}

// The scan reads in blocks and skips ahead; it must find exactly what the plain byte-by-byte
// rule finds. Inputs are drawn mostly from the marker's own bytes, so partial matches,
// broken matches and 0x14 runs are common, and are placed around the block boundary.
int64_t byteByByte(const std::vector<uint8_t>& bytes) {
  size_t matched = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    matched = bytes[i] == kMarker[matched] ? matched + 1 : 0;
    if (matched == kMarker.size()) return static_cast<int64_t>(i + 1);
  }
  return -1;
}

TEST(RecordMarker, BlockScanAgreesWithTheByteRule) {
  const size_t kBlock = size_t{1} << 20;
  std::mt19937 random(7);
  const uint8_t alphabet[] = {0x14, 0x09, 0x13, 0x49, 0x00, 0x77};
  int found = 0;
  for (int round = 0; round < 300; ++round) {
    const bool nearBoundary = round % 10 == 0;
    const size_t size = nearBoundary ? kBlock - 40 + random() % 80 : 1 + random() % 3000;
    std::vector<uint8_t> bytes(size);
    if (nearBoundary) {
      for (size_t i = 0; i < size; i += 61) bytes[i] = alphabet[random() % 6];
      for (size_t i = kBlock - 60; i < std::min(size, kBlock + 60); ++i) bytes[i] = alphabet[random() % 6];
    } else {
      for (auto& b : bytes) b = alphabet[random() % 6];
    }
    // Plant a marker (sometimes broken) often enough that both answers occur.
    if (random() % 2) {
      const size_t at = nearBoundary ? kBlock - 12 + random() % 16 : random() % size;
      for (size_t k = 0; k < kMarker.size() && at + k < size; ++k) bytes[at + k] = kMarker[k];
    }
    const int64_t expected = byteByByte(bytes);
    found += expected >= 0;
    auto s = streamOver(bytes);
    ASSERT_EQ(record::findRecordMarker(*s), expected >= 0) << "round " << round;
    if (expected >= 0) { ASSERT_EQ(s->tell(), expected) << "round " << round; }
  }
  EXPECT_GT(found, 30);
  EXPECT_LT(found, 270);
}

// Every way of searching for the marker's first pair finds the same first index, wherever
// the pair falls against the word and vector widths and the end of the range.
TEST(RecordMarker, PairSearchesAgree) {
  using record::PairSearch;
  std::mt19937 random(11);
  const uint8_t alphabet[] = {0x14, 0x09, 0x13, 0x00};
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(2 + random() % 300);
    // Mostly bytes that are not the pair, with lone first or second bytes as decoys.
    for (auto& b : bytes) b = random() % 8 == 0 ? alphabet[random() % 4] : 0x55;
    if (random() % 3) {
      const size_t at = random() % (bytes.size() - 1);
      bytes[at] = 0x14, bytes[at + 1] = 0x09;
    }
    const size_t from = random() % bytes.size();
    const size_t last = from + random() % (bytes.size() - from);
    const size_t expected = record::findMarkerPair(bytes.data(), from, last, 0x14, 0x09, PairSearch::Bytes);
    for (const PairSearch how : {PairSearch::Words, PairSearch::Sse2})
      ASSERT_EQ(record::findMarkerPair(bytes.data(), from, last, 0x14, 0x09, how), expected)
          << "round " << round << " search " << static_cast<int>(how);
  }
}

}  // namespace
}  // namespace nlx
