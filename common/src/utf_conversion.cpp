#include "nlx/common/utf_conversion.h"

namespace nlx::common {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void appendCodePoint(std::u16string& out, uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::u16string utf8ToUtf16(const uint8_t* data, size_t size) {
  std::u16string out;
  out.reserve(size);
  const auto isContinuation = [](uint8_t b) { return b >= 0x80 && b <= 0xBF; };
  size_t i = 0;
  while (i < size) {
    const uint8_t lead = data[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    size_t length = 0;
    uint8_t lower = 0x80, upper = 0xBF;  // range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) lower = 0xA0;  // overlong below U+0800
      if (lead == 0xED) upper = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) lower = 0x90;  // overlong below U+10000
      if (lead == 0xF4) upper = 0x8F;  // above U+10FFFF
    }
    if (length == 0) {  // never a lead byte: C0, C1, F5..FF, or a stray continuation byte
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    if (size - i < length) {  // the sequence would run past the end: the rest is one U+FFFD
      out.push_back(kReplacement);
      break;
    }
    const uint8_t second = data[i + 1];
    if (!isContinuation(second)) {
      out.push_back(kReplacement);
      i += 1;
      continue;
    }
    if (second < lower || second > upper) {  // a continuation byte the lead does not allow
      out.push_back(kReplacement);
      i += 2;
      continue;
    }
    uint32_t cp = lead & (0x7F >> length);
    size_t taken = 1;
    while (taken < length && isContinuation(data[i + taken])) cp = (cp << 6) | (data[i + taken++] & 0x3F);
    if (taken < length) {
      out.push_back(kReplacement);
    } else {
      appendCodePoint(out, cp);
    }
    i += taken;
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace nlx::common
