// A text kept enciphered (Blowfish-CBC under the build's key text) in the settings record
// and in memory; its plain form exists only while value() builds its result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nlx::record {

class FileStream;
class RecordWriter;

// The build setting NLX_CIPHER_KEY_TEXT: the 17-character key text shared by the runtime
// and the packer.
std::string_view cipherKeyText();

class ProtectedString {
 public:
  // Stored kinds in the settings record.
  static constexpr int32_t kEnciphered = 1;
  static constexpr int32_t kPlainText = 0;

  ProtectedString() = default;
  virtual ~ProtectedString();
  ProtectedString(const ProtectedString&) = default;
  ProtectedString& operator=(const ProtectedString&) = default;

  // Replaces the content by the encipherment of text; the empty text empties the object.
  void setValue(std::u16string_view text) { setValue(text, cipherKeyText()); }
  void setValue(std::u16string_view text, std::string_view keyText);
  // The deciphered text; empty when empty or when the ciphertext is not whole blocks.
  std::u16string value() const { return value(cipherKeyText()); }
  std::u16string value(std::string_view keyText) const;

  // Reads the stored form: int32 kind; kind 1 is int32 size and the ciphertext, any
  // other kind a record string holding the plain text (enciphered on arrival).
  bool loadFrom(FileStream& stream);
  // Writes the stored form of kind 1.
  void writeTo(RecordWriter& writer) const;

  const std::vector<uint8_t>& ciphertext() const { return buffer_; }
  int32_t size() const { return size_; }
  bool empty() const { return buffer_.empty(); }

 private:
  std::vector<uint8_t> buffer_;
  int32_t size_ = 0;
};

}  // namespace nlx::record
