#include "nlx/record/record_marker.h"

#include <gtest/gtest.h>

#include "record_test_support.h"

namespace nlx {
namespace {

using testing::concat;
using testing::streamOver;

const std::vector<uint8_t> kMarker = {0x14, 0x09, 0x13, 0x49, 0x49, 0x13, 0x09, 0x14};

TEST(RecordMarker, AssemblesTheEightBytes) {
  const auto marker = recordMarker();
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
    const bool found = findRecordMarker(*s);
    EXPECT_EQ(found, c.after >= 0);
    if (found) {
      EXPECT_EQ(s->tell(), c.after);
    }
  }
}

}  // namespace
}  // namespace nlx
