#include "nlx/application/application_texts.h"

#include "nlx/bridge/leading_integer.h"
#include "nlx/wire/text_operations.h"

namespace nlx::application {

std::u16string quoted(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size() + 2);
  result.push_back(u'"');
  result.append(text);
  result.push_back(u'"');
  return result;
}

std::u16string commandLineArgumentResult(const std::vector<std::u16string>& argv, std::u16string_view indexText) {
  const int32_t index = bridge::leadingInteger(indexText);
  if (index < 1 || static_cast<size_t>(index) >= argv.size()) return quoted(u"");
  return quoted(argv[static_cast<size_t>(index)]);
}

std::u16string environmentValueResult(std::u16string_view value) {
  std::u16string result(value);
  makeEnvironmentValueResult(result);
  return result;
}

void makeEnvironmentValueResult(std::u16string& text) {
  if (text.empty()) return;
  const size_t length = text.size();
  size_t slashes = 0;
  for (char16_t c : text) slashes += c == u'\\';
  // Filled from the back, so every character is moved once and none is overwritten
  // before it has been moved.
  text.resize(length + slashes + 2);
  size_t to = text.size();
  text[--to] = u'"';
  for (size_t from = length; from-- > 0;) {
    const char16_t c = text[from];
    text[--to] = c;
    if (c == u'\\') text[--to] = c;
  }
  text[--to] = u'"';
}

std::u16string variableResult(std::u16string_view value) {
  if (value == kNotFoundMarker) return quoted(kNotFoundMarker);
  return quoted(wire::quoteInner(value));
}

std::u16string titleResult(std::u16string_view title) { return quoted(wire::quoteInner(title)); }

std::u16string formNamesResult(const std::vector<std::u16string>& names) {
  return wire::formatArray(wire::joinText(names, u"|"), u"|");
}

std::u16string fileNameOfPath(std::u16string_view path) {
  const size_t slash = path.rfind(u'\\');
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::vector<std::u16string> printedLines(std::u16string_view text) { return wire::splitText(text, u"\r"); }

}  // namespace nlx::application
