// SHA-384 through Windows CNG (bcrypt), for the Windows build.
#include <windows.h>
#include <bcrypt.h>

#include "nlx/record/blowfish_cipher.h"
#include "sha384_hex.h"

namespace nlx::record {

std::string_view sha384Hex(const uint8_t* data, size_t size, char (&out)[97]) {
  out[0] = 0;
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA384_ALGORITHM, nullptr, 0) != 0) return {};
  BCRYPT_HASH_HANDLE hash = nullptr;
  unsigned char digest[48];
  bool ok = BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0;
  ok = ok && BCryptHashData(hash, const_cast<PUCHAR>(data), static_cast<ULONG>(size), 0) == 0;
  ok = ok && BCryptFinishHash(hash, digest, sizeof digest, 0) == 0;
  if (hash) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!ok) return {};
  return formatDigestHex(digest, out);
}

}  // namespace nlx::record
