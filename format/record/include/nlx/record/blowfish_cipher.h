// Blowfish with the standard key schedule, CBC over whole 8-byte blocks with an all-zero
// initialisation vector. Keys for protected values come from a key text through SHA-384.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nlx::record {

// SHA-384 (FIPS 180-2) of data, as 96 lowercase hexadecimal characters; empty on failure.
// Windows CNG in the Windows build, OpenSSL's libcrypto elsewhere.
std::string_view sha384Hex(const uint8_t* data, size_t size, char (&out)[97]);

// The digest a key text is turned into: sha384Hex, or a stand-in that fails.
using KeyDigest = std::string_view (*)(const uint8_t* data, size_t size, char (&out)[97]);

class BlowfishCipher {
 public:
  static constexpr int kSuccess = 0;
  static constexpr int kBadLength = -1;  // length not a multiple of 8
  static constexpr int kNullBuffer = -4;

  BlowfishCipher();
  ~BlowfishCipher();

  // Loads the standard initial tables (the digits of pi); also wipes any key schedule.
  void reset();
  // Key schedule over the text "SHA-384 of keyText, as 96 lowercase hex digits, then a
  // zero byte" (97 bytes). False when the digest fails: the cipher is then reset, keyed
  // by nothing, and its user must not use it.
  bool setKey(std::string_view keyText, KeyDigest digest = sha384Hex);
  // The standard key schedule over arbitrary key bytes (1 to 72 bytes take effect).
  void setRawKey(const uint8_t* key, size_t length);

  void encryptBlock(uint32_t& left, uint32_t& right) const;
  void decryptBlock(uint32_t& left, uint32_t& right) const;

  int encryptCbc(uint8_t* buffer, size_t length) const;
  int decryptCbc(uint8_t* buffer, size_t length) const;

 private:
  uint32_t f(uint32_t x) const;
  uint32_t loadWord(const uint8_t* bytes) const;
  void storeWord(uint8_t* bytes, uint32_t word) const;

  uint32_t p_[18];
  uint32_t s_[4][256];
  // For the most to the least significant byte of a word: its position in the host's
  // in-memory representation, found from the word 0x01020304.
  uint8_t byteOrder_[4];
};

// SHA-384 (FIPS 180-2) of data, as 96 lowercase hexadecimal characters; empty on failure.
// Windows CNG in the Windows build, OpenSSL's libcrypto elsewhere.
std::string_view sha384Hex(const uint8_t* data, size_t size, char (&out)[97]);

}  // namespace nlx::record
