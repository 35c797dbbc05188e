// SHA-384 through OpenSSL's libcrypto, for the native build.
#include <openssl/sha.h>

#include "nlx/record/blowfish_cipher.h"
#include "sha384_hex.h"

namespace nlx::record {

std::string_view sha384Hex(const uint8_t* data, size_t size, char (&out)[97]) {
  unsigned char digest[SHA384_DIGEST_LENGTH];
  SHA384(data, size, digest);
  return formatDigestHex(digest, out);
}

}  // namespace nlx::record
