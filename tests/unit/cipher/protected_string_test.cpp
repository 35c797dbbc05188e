#include "nlx/record/protected_string.h"

#include <gtest/gtest.h>

#include "nlx/record/record_writer.h"
#include "record_test_support.h"

namespace nlx {
namespace {

using testing::concat;
using testing::int32Bytes;
using testing::streamOver;

TEST(ProtectedString, CiphertextIsWholeBlocksOfTheTerminatedText) {
  struct Case {
    std::u16string text;
    int32_t size;
  };
  const Case cases[] = {{u"", 0}, {u"abc", 8}, {u"abcd", 16}, {u"\U0001F600x", 8}, {u"seven!!", 16}};
  for (const auto& c : cases) {
    record::ProtectedString value;
    value.setValue(c.text);
    EXPECT_EQ(value.size(), c.size);
    EXPECT_EQ(value.ciphertext().size(), static_cast<size_t>(c.size));
    EXPECT_EQ(value.value(), c.text);
  }
}

TEST(ProtectedString, IsDeterministicAndBoundToTheKeyText) {
  record::ProtectedString a, b;
  a.setValue(u"s3cret value");
  b.setValue(u"s3cret value");
  EXPECT_EQ(a.ciphertext(), b.ciphertext());
  EXPECT_NE(a.value("another-key-text!"), u"s3cret value");  // unreadable, not an error
  EXPECT_EQ(record::cipherKeyText().size(), 17u);
}

TEST(ProtectedString, SettingTheEmptyTextEmptiesTheValue) {
  record::ProtectedString value;
  value.setValue(u"old");
  value.setValue(u"");
  EXPECT_TRUE(value.empty());
  EXPECT_EQ(value.value(), u"");
}

TEST(ProtectedString, LoadsBothStoredKinds) {
  record::ProtectedString original;
  original.setValue(u"ciphered");
  record::RecordWriter enciphered;
  original.writeTo(enciphered);
  record::RecordWriter plain;
  plain.writeInt32(7);  // any kind but 1 carries plain text
  plain.writeString(u"in the clear");

  record::ProtectedString fromCipher, fromPlain;
  EXPECT_TRUE(fromCipher.loadFrom(*streamOver(enciphered.bytes())));
  EXPECT_EQ(fromCipher.value(), u"ciphered");
  EXPECT_TRUE(fromPlain.loadFrom(*streamOver(plain.bytes())));
  EXPECT_EQ(fromPlain.value(), u"in the clear");
  EXPECT_EQ(fromPlain.size(), 32);  // held enciphered
}

TEST(ProtectedString, OddStoredFormsLoadAsEmptyOrFail) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
  };
  const Case cases[] = {
      {"kind 1, size 0", concat({int32Bytes(1), int32Bytes(0)}), true},
      {"kind 1, negative size", concat({int32Bytes(1), int32Bytes(-8)}), true},
      {"kind 1, not whole blocks", concat({int32Bytes(1), int32Bytes(5), {1, 2, 3, 4, 5}}), true},
      {"no kind", {1, 0}, false},
      {"kind 1 without size", int32Bytes(1), false},
      {"ciphertext cut short", concat({int32Bytes(1), int32Bytes(16), std::vector<uint8_t>(9)}), false},
      {"plain kind, string cut short", concat({int32Bytes(0), int32Bytes(10), {'a'}}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record::ProtectedString value;
    EXPECT_EQ(value.loadFrom(*streamOver(c.bytes)), c.loads);
    if (c.loads) { EXPECT_EQ(value.value(), u""); }
  }
}

}  // namespace
}  // namespace nlx
