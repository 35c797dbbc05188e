#include "nlx/bridge/leading_integer.h"

#include <limits>

namespace nlx::bridge {

namespace {
bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
}  // namespace

int32_t leadingInteger(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // One past the largest magnitude is enough to know a value saturates.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(magnitude >= kLimit ? kLimit - 1 : magnitude);
}

uint32_t formIdOfText(std::u16string_view text) {
  const int32_t value = leadingInteger(text);
  return value < 0 ? kNoFormId : static_cast<uint32_t>(value);
}

}  // namespace nlx::bridge
