#include "nlx/record/file_stream.h"
#include <unistd.h>  // getpid: runs of other builds may use the same temporary folder at once

#include <gtest/gtest.h>

#include <filesystem>

#include "nlx/common/utf_conversion.h"
#include "nlx/record/scrambler.h"
#include "record_test_support.h"

namespace nlx {
namespace {

using testing::concat;
using testing::int32Bytes;
using testing::streamOver;

TEST(FileStream, ReadsLittleEndianIntegersAndStrictBooleans) {
  auto s = streamOver(concat({{0x78, 0x56, 0x34, 0x12}, int32Bytes(-2), int32Bytes(1), int32Bytes(2), {0xAB}}));
  int32_t v = 0;
  bool b = false;
  ASSERT_TRUE(s->readInt32(v));
  EXPECT_EQ(v, 0x12345678);
  ASSERT_TRUE(s->readInt32(v));
  EXPECT_EQ(v, -2);
  ASSERT_TRUE(s->readBool32(b));
  EXPECT_TRUE(b);
  ASSERT_TRUE(s->readBool32(b));
  EXPECT_FALSE(b);                // only 1 is true
  EXPECT_FALSE(s->readInt32(v));  // one byte left: not enough
}

std::vector<uint8_t> scrambledString(std::vector<uint8_t> bytes) {
  record::scrambleString(bytes.data(), bytes.size());
  return concat({int32Bytes(static_cast<int32_t>(bytes.size())), bytes});
}

TEST(FileStream, StringFieldCases) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    std::u16string text;  // starting value "keep" unless replaced
    size_t consumed;
  };
  const Case cases[] = {
      {"length 0 keeps the value", int32Bytes(0), true, u"keep", 4},
      {"negative length keeps the value", int32Bytes(-5), true, u"keep", 4},
      {"plain text", scrambledString({'h', 'i'}), true, u"hi", 6},
      {"cut at a zero byte, rest consumed", scrambledString({'a', 'b', 0, 'c', 'd'}), true, u"ab", 9},
      {"zero first gives the empty text", scrambledString({0, 'x'}), true, u"", 6},
      {"invalid UTF-8 decodes to U+FFFD", scrambledString({'a', 0xFF}), true, u"a\uFFFD", 6},
      {"long string uses the block rule", scrambledString(std::vector<uint8_t>(130, 'z')), true,
       std::u16string(130, u'z'), 134},
      {"truncated bytes fail", concat({int32Bytes(10), {1, 2, 3}}), false, u"keep", 0},
      {"truncated length fails", {5, 0}, false, u"keep", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = streamOver(concat({c.bytes, {0xEE}}));
    std::u16string text = u"keep";
    EXPECT_EQ(s->readString(text, true), c.ok);
    if (c.ok) {
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(s->tell(), static_cast<int64_t>(c.consumed));
    }
  }
}

TEST(FileStream, BlockWithAHugeCountFailsWithoutAllocatingIt) {
  auto s = streamOver(std::vector<uint8_t>(100, 1));
  std::vector<uint8_t> out;
  EXPECT_FALSE(s->readBlock(out, 0x7FFFFFFF));
  EXPECT_TRUE(out.empty());
}

TEST(FileStream, WritesAndReopensFilesByUnicodePath) {
  const auto dir = std::filesystem::temp_directory_path() / ("nlx-file-stream-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::u16string path = common::utf8ToUtf16((dir / "caf\xC3\xA9 \xE2\x82\xAC.bin").string());
  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_TRUE(record::FileStream::writeFile(path, bytes, 3));
  record::FileStream s;
  ASSERT_TRUE(s.open(path, "rb"));
  uint8_t back[4] = {};
  EXPECT_EQ(s.readBytes(back, 4), 3u);
  EXPECT_EQ(back[2], 3);
  s.close();
  EXPECT_FALSE(s.isOpen());
  EXPECT_FALSE(record::FileStream::writeFile(common::utf8ToUtf16((dir / "missing" / "x").string()), bytes, 3));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nlx
