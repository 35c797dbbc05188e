#include "nlx/record/blowfish_cipher.h"

#include <cstring>

namespace nlx::record {

namespace {
#include "blowfish_initial_tables.inc"

// Overwrites memory in a way the optimiser may not drop.
void wipe(void* p, size_t n) {
  volatile uint8_t* bytes = static_cast<volatile uint8_t*>(p);
  while (n--) *bytes++ = 0;
}
}  // namespace

BlowfishCipher::BlowfishCipher() {
  const uint32_t probe = 0x01020304;
  uint8_t bytes[4];
  std::memcpy(bytes, &probe, 4);
  for (int position = 0; position < 4; ++position) byteOrder_[bytes[position] - 1] = static_cast<uint8_t>(position);
  reset();
}

BlowfishCipher::~BlowfishCipher() {
  wipe(p_, sizeof p_);
  wipe(s_, sizeof s_);
}

void BlowfishCipher::reset() {
  std::memcpy(p_, kInitialP, sizeof p_);
  std::memcpy(s_, kInitialS, sizeof s_);
}

uint32_t BlowfishCipher::loadWord(const uint8_t* bytes) const {
  // bytes[] is big-endian; place each byte where the host keeps that significance.
  uint8_t host[4];
  for (int significance = 0; significance < 4; ++significance) host[byteOrder_[significance]] = bytes[significance];
  uint32_t word;
  std::memcpy(&word, host, 4);
  return word;
}

void BlowfishCipher::storeWord(uint8_t* bytes, uint32_t word) const {
  uint8_t host[4];
  std::memcpy(host, &word, 4);
  for (int significance = 0; significance < 4; ++significance) bytes[significance] = host[byteOrder_[significance]];
}

uint32_t BlowfishCipher::f(uint32_t x) const {
  return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void BlowfishCipher::encryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int round = 0; round < 16; ++round) {
    l ^= p_[round];
    r ^= f(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[16];
  l ^= p_[17];
  left = l;
  right = r;
}

void BlowfishCipher::decryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int round = 17; round > 1; --round) {
    l ^= p_[round];
    r ^= f(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

void BlowfishCipher::setRawKey(const uint8_t* key, size_t length) {
  reset();
  if (length > 0) {
    size_t next = 0;
    for (auto& word : p_) {
      uint8_t packed[4];
      for (auto& b : packed) {
        b = key[next];
        next = (next + 1) % length;
      }
      word ^= loadWord(packed);
    }
  }
  uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    encryptBlock(l, r);
    p_[i] = l;
    p_[i + 1] = r;
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      encryptBlock(l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

bool BlowfishCipher::setKey(std::string_view keyText, KeyDigest digest) {
  char hex[97] = {};
  const bool digested = digest(reinterpret_cast<const uint8_t*>(keyText.data()), keyText.size(), hex).size() == 96;
  if (digested) setRawKey(reinterpret_cast<const uint8_t*>(hex), sizeof hex);
  else reset();
  wipe(hex, sizeof hex);
  return digested;
}

int BlowfishCipher::encryptCbc(uint8_t* buffer, size_t length) const {
  if (!buffer) return kNullBuffer;
  if (length % 8 != 0) return kBadLength;
  uint32_t chainL = 0, chainR = 0;
  for (size_t at = 0; at < length; at += 8) {
    uint32_t l = loadWord(buffer + at) ^ chainL;
    uint32_t r = loadWord(buffer + at + 4) ^ chainR;
    encryptBlock(l, r);
    storeWord(buffer + at, l);
    storeWord(buffer + at + 4, r);
    chainL = l;
    chainR = r;
  }
  return kSuccess;
}

int BlowfishCipher::decryptCbc(uint8_t* buffer, size_t length) const {
  if (!buffer) return kNullBuffer;
  if (length % 8 != 0) return kBadLength;
  uint32_t chainL = 0, chainR = 0;
  for (size_t at = 0; at < length; at += 8) {
    const uint32_t cipherL = loadWord(buffer + at);
    const uint32_t cipherR = loadWord(buffer + at + 4);
    uint32_t l = cipherL, r = cipherR;
    decryptBlock(l, r);
    storeWord(buffer + at, l ^ chainL);
    storeWord(buffer + at + 4, r ^ chainR);
    chainL = cipherL;
    chainR = cipherR;
  }
  return kSuccess;
}

}  // namespace nlx::record
