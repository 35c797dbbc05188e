#include "nlx/record/protected_string.h"

#include <new>

#include "nlx/record/blowfish_cipher.h"
#include "nlx/record/file_stream.h"
#include "nlx/record/record_writer.h"

#ifndef NLX_CIPHER_KEY_TEXT
#error "NLX_CIPHER_KEY_TEXT must be defined by the build"
#endif

namespace nlx::record {

namespace {
void wipe(std::vector<uint8_t>& bytes) {
  volatile uint8_t* p = bytes.data();
  for (size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}
}  // namespace

std::string_view cipherKeyText() {
  static constexpr char kKeyText[] = NLX_CIPHER_KEY_TEXT;
  static_assert(sizeof kKeyText == 18, "the key text has 17 characters");
  return std::string_view(kKeyText, 17);
}

ProtectedString::~ProtectedString() { wipe(buffer_); }

void ProtectedString::setValue(std::u16string_view text, std::string_view keyText) {
  wipe(buffer_);
  buffer_.clear();
  size_ = 0;
  if (text.empty()) return;
  // UTF-16LE with its terminating zero unit, zero-padded to whole cipher blocks.
  size_t n = 2 * text.size() + 2;
  n = (n + 7) / 8 * 8;
  std::vector<uint8_t> plain;
  try {
    plain.assign(n, 0);
  } catch (const std::bad_alloc&) { return; }
  for (size_t i = 0; i < text.size(); ++i) {
    plain[2 * i] = static_cast<uint8_t>(text[i]);
    plain[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  BlowfishCipher cipher;
  // Without its key the value stays empty rather than enciphered under a wrong one.
  if (cipher.setKey(keyText) && cipher.encryptCbc(plain.data(), plain.size()) == BlowfishCipher::kSuccess) {
    buffer_ = std::move(plain);
    size_ = static_cast<int32_t>(n);
  }
  cipher.reset();
}

std::u16string ProtectedString::value(std::string_view keyText) const {
  if (buffer_.empty() || size_ < 1) return {};
  std::vector<uint8_t> copy;
  try {
    copy = buffer_;
  } catch (const std::bad_alloc&) { return {}; }
  BlowfishCipher cipher;
  std::u16string text;
  if (cipher.setKey(keyText) && cipher.decryptCbc(copy.data(), copy.size()) == BlowfishCipher::kSuccess) {
    for (size_t i = 0; i + 1 < copy.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(copy[i] | copy[i + 1] << 8);
      if (unit == 0) break;
      text.push_back(unit);
    }
  }
  cipher.reset();
  wipe(copy);
  return text;
}

bool ProtectedString::loadFrom(FileStream& stream) {
  int32_t kind = 0;
  if (!stream.readInt32(kind)) return false;
  if (kind != kEnciphered) {
    std::u16string text;
    if (!stream.readString(text, true)) return false;
    setValue(text);
    return true;
  }
  wipe(buffer_);
  buffer_.clear();
  if (!stream.readInt32(size_)) return false;
  if (size_ < 1) return true;
  return stream.readBlock(buffer_, size_);
}

void ProtectedString::writeTo(RecordWriter& writer) const {
  writer.writeInt32(kEnciphered);
  writer.writeInt32(static_cast<int32_t>(buffer_.size()));
  writer.writeBytes(buffer_.data(), buffer_.size());
}

}  // namespace nlx::record
