#include "version_info.h"

namespace nlx::pack {

namespace {

void add16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void add32(std::vector<uint8_t>& b, uint32_t v) {
  add16(b, uint16_t(v));
  add16(b, uint16_t(v >> 16));
}
void pad4(std::vector<uint8_t>& b) {
  while (b.size() % 4) b.push_back(0);
}
void addText(std::vector<uint8_t>& b, const std::u16string& text) {
  for (char16_t c : text) add16(b, uint16_t(c));
  add16(b, 0);
}

enum class ValueKind : uint16_t { Binary = 0, Text = 1 };

// One block: length, value length (in words for texts), kind, key, value, then the children,
// each starting on a 4-byte boundary.
std::vector<uint8_t> block(const std::u16string& key, ValueKind kind, const std::vector<uint8_t>& value,
                           uint16_t valueLength, const std::vector<std::vector<uint8_t>>& children) {
  std::vector<uint8_t> b(4, 0);
  add16(b, uint16_t(kind));
  addText(b, key);
  pad4(b);
  b.insert(b.end(), value.begin(), value.end());
  for (const auto& child : children) {
    pad4(b);
    b.insert(b.end(), child.begin(), child.end());
  }
  b[0] = uint8_t(b.size());
  b[1] = uint8_t(b.size() >> 8);
  b[2] = uint8_t(valueLength);
  b[3] = uint8_t(valueLength >> 8);
  return b;
}

uint32_t high(const std::array<uint16_t, 4>& v) { return uint32_t(v[0]) << 16 | v[1]; }
uint32_t low(const std::array<uint16_t, 4>& v) { return uint32_t(v[2]) << 16 | v[3]; }

}  // namespace

std::optional<std::array<uint16_t, 4>> parseVersionText(const std::string& text) {
  std::array<uint16_t, 4> parts{};
  size_t count = 0, at = 0;
  while (true) {
    size_t digits = 0;
    uint32_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6) {
      value = value * 10 + uint32_t(text[at++] - '0');
      ++digits;
    }
    if (digits == 0 || value > 0xFFFF || count == 4) return std::nullopt;
    parts[count++] = uint16_t(value);
    if (at == text.size()) break;
    if (text[at++] != '.') return std::nullopt;
  }
  if (count < 3) return std::nullopt;
  return parts;
}

std::vector<uint8_t> versionResource(const VersionInfo& info) {
  std::vector<uint8_t> fixed;
  add32(fixed, 0xFEEF04BD);  // signature
  add32(fixed, 0x00010000);  // structure version 1.0
  add32(fixed, high(info.fileVersion));
  add32(fixed, low(info.fileVersion));
  add32(fixed, high(info.productVersion));
  add32(fixed, low(info.productVersion));
  add32(fixed, 0x3F);     // flags mask
  add32(fixed, 0);        // flags
  add32(fixed, 0x40004);  // Windows NT, 32-bit
  add32(fixed, 1);        // an application
  add32(fixed, 0);        // subtype
  add32(fixed, 0);        // date
  add32(fixed, 0);

  std::vector<std::vector<uint8_t>> strings;
  for (const auto& [name, value] : info.strings) {
    if (value.empty()) continue;
    std::vector<uint8_t> text;
    addText(text, value);
    strings.push_back(block(name, ValueKind::Text, text, uint16_t(value.size() + 1), {}));
  }
  const auto table = block(u"040904B0", ValueKind::Text, {}, 0, strings);
  const auto stringInfo = block(u"StringFileInfo", ValueKind::Text, {}, 0, {table});
  std::vector<uint8_t> translation;
  add16(translation, 0x0409);  // English (United States)
  add16(translation, 1200);    // Unicode
  const auto var = block(u"Translation", ValueKind::Binary, translation, 4, {});
  const auto varInfo = block(u"VarFileInfo", ValueKind::Text, {}, 0, {var});
  return block(u"VS_VERSION_INFO", ValueKind::Binary, fixed, uint16_t(fixed.size()), {stringInfo, varInfo});
}

}  // namespace nlx::pack
