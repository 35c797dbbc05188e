// Splitting action blocks and decoding operands, including blocks that lie.
#include <gtest/gtest.h>

#include "nlx/swf/action_decoder.h"

namespace nlx::swf {
namespace {

TEST(ActionDecoder, PushValuesOfEveryType) {
  const std::vector<uint8_t> block = {0x96, 31,   0,                             // Push, 31 bytes
                                      0,    'h',  'i',  0,                       // string
                                      1,    0,    0,    0x80, 0x3f,              // float 1.0
                                      2,    3,                                   // null, undefined
                                      4,    2,                                   // register 2
                                      5,    1,                                   // true
                                      6,    0,    0,    0xf8, 0x3f, 0, 0, 0, 0,  // double 1.5 (high word first)
                                      7,    0xff, 0xff, 0xff, 0xff,              // integer -1
                                      8,    3};                                  // constant 3
  ActionRecord r;
  std::string error;
  ASSERT_TRUE(decodeActionAt(block, 0, r, error)) << error;
  std::vector<PushValue> values;
  ASSERT_TRUE(decodePush(r, values, error)) << error;
  ASSERT_EQ(values.size(), 9u);
  EXPECT_EQ(values[0].text, "hi");
  EXPECT_EQ(values[1].number, 1.0);
  EXPECT_EQ(values[2].type, PushValue::Type::Null);
  EXPECT_EQ(values[4].index, 2);
  EXPECT_TRUE(values[5].boolean);
  EXPECT_EQ(values[6].number, 1.5);
  EXPECT_EQ(values[7].integer, -1);
  EXPECT_EQ(values[8].type, PushValue::Type::Constant8);
}

TEST(ActionDecoder, RecordsThatRunPastTheirBlockAreRefused) {
  struct Case {
    std::vector<uint8_t> block;
    uint32_t offset;
    const char* message;
  } cases[] = {
      {{0x96, 5, 0, 7, 1}, 0, "runs past the end"},
      {{0x96, 5}, 0, "cut short"},
      {{0x07}, 1, "outside its block"},
  };
  for (const Case& c : cases) {
    ActionRecord r;
    std::string error;
    EXPECT_FALSE(decodeActionAt(c.block, c.offset, r, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // Payloads that do not hold what their action promises.
  ActionRecord r;
  std::string error;
  std::vector<uint8_t> badPush = {0x96, 2, 0, 12, 0};
  ASSERT_TRUE(decodeActionAt(badPush, 0, r, error));
  std::vector<PushValue> values;
  EXPECT_FALSE(decodePush(r, values, error));
  std::vector<uint8_t> badPool = {0x88, 3, 0, 2, 0, 'a'};
  ASSERT_TRUE(decodeActionAt(badPool, 0, r, error));
  std::vector<std::string> pool;
  EXPECT_FALSE(decodeConstantPool(r, pool, error));
}

TEST(ActionDecoder, FunctionAndTryHeaders) {
  const std::vector<uint8_t> function2 = {0x8e, 12,  0, 'f', 0, 1,    0,    3,    0x05, 0x00,
                                          2,    'a', 0, 4,   0, 0x07, 0x07, 0x07, 0x07};
  ActionRecord r;
  std::string error;
  ASSERT_TRUE(decodeActionAt(function2, 0, r, error));
  DefineFunctionInfo info;
  ASSERT_TRUE(decodeDefineFunction(r, info, error)) << error;
  EXPECT_TRUE(info.version2);
  EXPECT_EQ(info.name, "f");
  EXPECT_EQ(info.registerCount, 3);
  EXPECT_EQ(info.flags, function2_flags::kPreloadThis | function2_flags::kPreloadArguments);
  ASSERT_EQ(info.parameters.size(), 1u);
  EXPECT_EQ(info.parameters[0].reg, 2);
  EXPECT_EQ(info.parameters[0].name, "a");
  EXPECT_EQ(info.codeSize, 4);

  // A parameter count the payload does not hold: the body size is still its last two bytes.
  const std::vector<uint8_t> lyingCount = {0x9b, 6, 0, 'f', 0, 9, 0, 2, 0, 0x07, 0x07};
  ASSERT_TRUE(decodeActionAt(lyingCount, 0, r, error));
  EXPECT_FALSE(decodeDefineFunction(r, info, error));
  EXPECT_EQ(info.codeSize, 2);

  const std::vector<uint8_t> tryRecord = {0x8f, 8, 0, 0x07, 1, 0, 2, 0, 3, 0, 4};
  ASSERT_TRUE(decodeActionAt(tryRecord, 0, r, error));
  TryInfo t;
  ASSERT_TRUE(decodeTry(r, t, error)) << error;
  EXPECT_TRUE(t.hasCatch && t.hasFinally && t.catchInRegister);
  EXPECT_EQ(t.catchRegister, 4);
  EXPECT_EQ(t.trySize + t.catchSize + t.finallySize, 6);
}

TEST(ActionDecoder, DisassemblyNestsBodiesAndStopsAtDamage) {
  // DefineFunction "f" () with a one-byte body (Play), then Stop, then End.
  const std::vector<uint8_t> block = {0x9b, 6, 0, 'f', 0, 0, 0, 1, 0, 0x06, 0x07, 0x99, 2, 0, 0xfb, 0xff, 0x00};
  std::string text = disassembleActions(block);
  EXPECT_NE(text.find("DefineFunction \"f\" () size=1"), std::string::npos) << text;
  EXPECT_NE(text.find("    Play"), std::string::npos) << text;  // indented body
  EXPECT_NE(text.find("Jump -> 11"), std::string::npos) << text;
  std::vector<uint8_t> damaged(block.begin(), block.begin() + 13);
  EXPECT_NE(disassembleActions(damaged).find("; Jump at offset 11 is cut short"), std::string::npos);
}

}  // namespace
}  // namespace nlx::swf
