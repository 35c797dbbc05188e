// Takes an API description apart the way the script library does: definitions ended by
// `<{!f!!}>`, each a path, optionally followed by `<{!!f!!}>` and rows ended by `<{!f!}>`.
#pragma once

#include <string>
#include <vector>

#include "nlx/wire/text_operations.h"

namespace nlx::testing {

struct ReadDefinition {
  std::u16string path;
  std::u16string text;                            // the whole definition with its end mark
  bool bare = false;                              // written without the path separator
  std::vector<std::vector<std::u16string>> rows;  // the fields of each row
};

inline std::vector<ReadDefinition> readDescription(const std::u16string& description) {
  std::vector<ReadDefinition> definitions;
  std::vector<std::u16string> pieces = wire::splitText(description, u"<{!f!!}>");
  pieces.pop_back();  // after the last end mark
  for (const std::u16string& piece : pieces) {
    ReadDefinition definition;
    definition.text = piece + u"<{!f!!}>";
    const size_t separator = piece.find(u"<{!!f!!}>");
    definition.bare = separator == std::u16string::npos;
    definition.path = piece.substr(0, separator);
    if (!definition.bare) {
      std::vector<std::u16string> rows = wire::splitText(piece.substr(separator + 9), u"<{!f!}>");
      rows.pop_back();  // after the last row's end
      for (const std::u16string& row : rows) definition.rows.push_back(wire::splitText(row, u"<{f}>"));
    }
    definitions.push_back(std::move(definition));
  }
  return definitions;
}

// For failure messages: the text with every code unit above ASCII shown as `?`.
inline std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

inline const ReadDefinition* findDefinition(const std::vector<ReadDefinition>& definitions,
                                            const std::u16string& path) {
  for (const ReadDefinition& definition : definitions) {
    if (definition.path == path) return &definition;
  }
  return nullptr;
}

}  // namespace nlx::testing
