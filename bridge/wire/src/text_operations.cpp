#include "nlx/wire/text_operations.h"

namespace nlx::wire {

std::vector<std::u16string> splitText(std::u16string_view text, std::u16string_view delimiter) {
  std::vector<std::u16string> pieces;
  if (delimiter.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  size_t start = 0;
  for (;;) {
    size_t hit = text.find(delimiter, start);
    if (hit == std::u16string_view::npos) break;
    pieces.emplace_back(text.substr(start, hit - start));
    start = hit + delimiter.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::u16string joinText(const std::vector<std::u16string>& parts, std::u16string_view separator) {
  std::u16string joined;
  size_t length = 0;
  for (const auto& part : parts) length += part.size() + separator.size();
  joined.reserve(length);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined.append(separator);
    joined.append(parts[i]);
  }
  return joined;
}

std::u16string replaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
  if (from.empty()) return std::u16string(text);
  size_t hit = text.find(from);
  if (hit == std::u16string_view::npos) return std::u16string(text);
  // One pass into a fresh string keeps the cost linear in the text length.
  std::u16string out;
  out.reserve(text.size());
  size_t start = 0;
  while (hit != std::u16string_view::npos) {
    out.append(text.substr(start, hit - start));
    out.append(to);
    start = hit + from.size();
    hit = text.find(from, start);
  }
  out.append(text.substr(start));
  return out;
}

std::u16string stripQuotes(std::u16string_view text) {
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
    return std::u16string(text.substr(1, text.size() - 2));
  return std::u16string(text);
}

std::u16string quoteInner(std::u16string_view text) {
  // A one-character text `"` counts as enclosed: its first and last character are quotes.
  if (!text.empty() && text.front() == u'"' && text.back() == u'"') return replaceAll(text, u"\"", u"@q@");
  return std::u16string(text);
}

std::u16string formatArray(std::u16string_view text, std::u16string_view delimiter) {
  if (text.empty()) return u"[]";
  std::vector<std::u16string> pieces = splitText(stripQuotes(text), delimiter);
  for (auto& piece : pieces) piece = u"\"" + replaceAll(piece, u"\"", u"@q@") + u"\"";
  return u"[" + joinText(pieces, u",") + u"]";
}

}  // namespace nlx::wire
