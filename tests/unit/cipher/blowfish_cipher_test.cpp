#include "nlx/record/blowfish_cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace nlx {
namespace {

uint64_t hex64(const char* text) { return std::stoull(text, nullptr, 16); }

std::vector<uint8_t> bigEndian(uint64_t v) {
  std::vector<uint8_t> out(8);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
  return out;
}

// Published Blowfish test vectors (Eric Young's set): key, plain text, cipher text.
struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};
constexpr Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
};

TEST(BlowfishCipher, PublishedVectorsEncipherAndDecipher) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.key);
    record::BlowfishCipher cipher;
    const auto key = bigEndian(hex64(v.key));
    cipher.setRawKey(key.data(), key.size());
    const uint64_t plain = hex64(v.plain);
    uint32_t l = static_cast<uint32_t>(plain >> 32), r = static_cast<uint32_t>(plain);
    cipher.encryptBlock(l, r);
    EXPECT_EQ((uint64_t{l} << 32) | r, hex64(v.cipher));
    cipher.decryptBlock(l, r);
    EXPECT_EQ((uint64_t{l} << 32) | r, plain);

    // The byte interface reads blocks big-endian whatever the host order.
    auto bytes = bigEndian(plain);
    ASSERT_EQ(cipher.encryptCbc(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(bytes, bigEndian(hex64(v.cipher)));
  }
}

TEST(BlowfishCipher, CbcChainsBlocksAndReportsBadInput) {
  record::BlowfishCipher cipher;
  cipher.setKey("abcdefghijklmnopq");
  std::vector<uint8_t> data(24, 0x5A);
  auto enciphered = data;
  ASSERT_EQ(cipher.encryptCbc(enciphered.data(), enciphered.size()), 0);
  // Equal plain blocks give different cipher blocks once chained.
  EXPECT_NE(std::memcmp(enciphered.data(), enciphered.data() + 8, 8), 0);
  auto back = enciphered;
  ASSERT_EQ(cipher.decryptCbc(back.data(), back.size()), 0);
  EXPECT_EQ(back, data);

  auto odd = data;
  EXPECT_EQ(cipher.encryptCbc(odd.data(), 12), record::BlowfishCipher::kBadLength);
  EXPECT_EQ(cipher.decryptCbc(odd.data(), 7), record::BlowfishCipher::kBadLength);
  EXPECT_EQ(odd, data);  // nothing changed
  EXPECT_EQ(cipher.encryptCbc(nullptr, 8), record::BlowfishCipher::kNullBuffer);
  EXPECT_EQ(cipher.decryptCbc(nullptr, 8), record::BlowfishCipher::kNullBuffer);
}

TEST(BlowfishCipher, KeyTextIsTheHexDigestWithItsTerminator) {
  char digest[97];
  const std::string keyText = "nlx-default-key17";
  record::sha384Hex(reinterpret_cast<const uint8_t*>(keyText.data()), keyText.size(), digest);
  record::BlowfishCipher fromText, fromBytes;
  fromText.setKey(keyText);
  fromBytes.setRawKey(reinterpret_cast<const uint8_t*>(digest), 97);
  uint32_t l1 = 1, r1 = 2, l2 = 1, r2 = 2;
  fromText.encryptBlock(l1, r1);
  fromBytes.encryptBlock(l2, r2);
  EXPECT_EQ(l1, l2);
  EXPECT_EQ(r1, r2);
}

// A digest that fails the way CNG or libcrypto can: nothing but the first byte written.
std::string_view failingDigest(const uint8_t*, size_t, char (&out)[97]) {
  std::memset(out, 'x', sizeof out);
  out[0] = 0;
  return {};
}

TEST(BlowfishCipher, FailedDigestLeavesTheCipherUnkeyed) {
  record::BlowfishCipher failed, unkeyed;
  EXPECT_TRUE(failed.setKey("abcdefghijklmnopq"));  // keyed first: the failure must undo it
  EXPECT_FALSE(failed.setKey("abcdefghijklmnopq", failingDigest));
  uint32_t l1 = 1, r1 = 2, l2 = 1, r2 = 2;
  failed.encryptBlock(l1, r1);
  unkeyed.encryptBlock(l2, r2);
  EXPECT_EQ(l1, l2);
  EXPECT_EQ(r1, r2);
}

TEST(Sha384, KnownAnswers) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"abc", "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {"", "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
      // Two blocks (FIPS 180-2, appendix D.2).
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
       "nopqrstu",
       "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
  };
  for (const auto& c : cases) {
    char out[97];
    EXPECT_EQ(record::sha384Hex(reinterpret_cast<const uint8_t*>(c.input.data()), c.input.size(), out), c.digest);
    EXPECT_EQ(out[96], 0);
  }
}

}  // namespace
}  // namespace nlx
