/*
 * Reads the small part of TOML that the picture tests use, one line at a time, into a VisualCase.
 * A table header sets the current table, and each key line is joined to it to form a full key,
 * which decides where the value goes. Pictures are created when a header or key first names them.
 * Tolerances written directly on a picture are collected apart and become its check at the end, if
 * it has no others.
 */
#include "visual_case.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace nlx::render_tool {

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A dotted key ("image_comparisons.\"output.01\".trigger") split into its parts.
std::vector<std::string> keyParts(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false;
  for (char c : key) {
    // Quotes are dropped and only switch splitting off, so the example above gives three parts,
    // the second being output.01.
    if (c == '"') quoted = !quoted;
    else if (c == '.' && !quoted) parts.push_back(trim(part)), part.clear();
    else part += c;
  }
  parts.push_back(trim(part));
  return parts;
}

// The number after `name =` inside an inline table's text, or `fallback`.
double inlineNumber(const std::string& text, const std::string& name, double fallback) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    // A hit inside a longer word or without an = after it is passed over, so looking for width
    // does not stop at max_width.
    bool wordStart = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
    size_t after = text.find_first_not_of(" \t", at + name.size());
    if (wordStart && after != std::string::npos && text[after] == '=') return std::atof(text.c_str() + after + 1);
  }
  return fallback;
}

// The quoted text after `name =` inside an inline table's text, or "".
std::string inlineText(const std::string& text, const std::string& name) {
  size_t at = text.find(name + " =");
  if (at == std::string::npos) at = text.find(name + "=");
  if (at == std::string::npos) return "";
  size_t open = text.find('"', at), close = open == std::string::npos ? open : text.find('"', open + 1);
  return close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
}

}  // namespace

VisualCase parseVisualCase(const std::string& toml) {
  VisualCase test;
  std::vector<std::string> table;
  // Points into test.pictures, whose elements may move when it grows. It stays valid because every
  // table header clears it, and keys under an open checks table have at least four parts, so none
  // reaches picture().
  ReferencePicture* checksOf = nullptr;  // the picture whose [[...checks]] table is open
  auto picture = [&test](const std::string& name) -> ReferencePicture& {
    for (ReferencePicture& p : test.pictures)
      if (p.name == name) return p;
    test.pictures.push_back(ReferencePicture{name, 0, {}});
    return test.pictures.back();
  };
  // Where a picture has no checks table, its own tolerance keys make its one check.
  std::vector<std::pair<std::string, ToleranceCheck>> singles;
  auto single = [&singles](const std::string& name) -> ToleranceCheck& {
    for (auto& s : singles)
      if (s.first == name) return s.second;
    singles.push_back({name, ToleranceCheck{}});
    return singles.back().second;
  };

  std::istringstream in(toml);
  std::string line;
  while (std::getline(in, line)) {
    size_t hash = line.find('#');
    // A # after a quote is kept, as it may be part of quoted text. Without a quote find gives
    // npos, which is larger than hash.
    if (hash != std::string::npos && line.find('"') > hash) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    if (line.rfind("[[", 0) == 0) {
      table = keyParts(line.substr(2, line.find("]]") - 2));
      checksOf = nullptr;
      if (table.size() == 3 && table[0] == "image_comparisons" && table[2] == "checks") {
        checksOf = &picture(table[1]);
        checksOf->checks.push_back(ToleranceCheck{});
      }
      continue;
    }
    if (line[0] == '[') {
      table = keyParts(line.substr(1, line.find(']') - 1));
      checksOf = nullptr;
      // The header alone adds the picture, so one without keys is still compared, with a tolerance
      // of 0.
      if (table.size() == 2 && table[0] == "image_comparisons") picture(table[1]);
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::vector<std::string> key = table;
    for (const std::string& part : keyParts(line.substr(0, eq))) key.push_back(part);
    std::string value = trim(line.substr(eq + 1));
    // Text that is no number gives 0, which for trigger means after the last frame.
    double number = std::atof(value.c_str());
    if (checksOf && key.size() == 4) {
      if (key[3] == "tolerance") checksOf->checks.back().tolerance = static_cast<int>(number);
      if (key[3] == "max_outliers") checksOf->checks.back().maxOutliers = static_cast<long>(number);
      continue;
    }
    if (key.size() == 1 && (key[0] == "num_frames" || key[0] == "num_ticks")) {
      test.frames = std::max(1, static_cast<int>(number));
    } else if (key.size() == 2 && key[0] == "player_options" && key[1] == "viewport_dimensions") {
      test.viewWidth = static_cast<int>(inlineNumber(value, "width", 0));
      test.viewHeight = static_cast<int>(inlineNumber(value, "height", 0));
    } else if (key.size() == 2 && key[0] == "player_options" && key[1] == "with_renderer") {
      test.quality = inlineText(value, "quality");
    } else if (key.size() == 3 && key[0] == "image_comparisons") {
      ReferencePicture& p = picture(key[1]);
      if (key[2] == "trigger") {
        p.afterFrame = static_cast<int>(number);
      } else if (key[2] == "tolerance") {
        single(key[1]).tolerance = static_cast<int>(number);
      } else if (key[2] == "max_outliers") {
        single(key[1]).maxOutliers = static_cast<long>(number);
      } else if (key[2] == "checks") {
        // checks = [{ tolerance = 1, max_outliers = 2 }, ...]
        for (size_t open = value.find('{'); open != std::string::npos; open = value.find('{', open + 1)) {
          // Without a closing brace the count is huge and substr stops at the end of value. An
          // item { tolerance = 8 } gives a check of 8 with 0 outliers allowed.
          std::string item = value.substr(open, value.find('}', open) - open);
          p.checks.push_back(ToleranceCheck{static_cast<int>(inlineNumber(item, "tolerance", 0)),
                                            static_cast<long>(inlineNumber(item, "max_outliers", 0))});
        }
      }
    }
  }
  // Done after the last line because a checks table may come later than the picture's own keys.
  // single adds a check of 0 and 0 when neither key was given.
  for (ReferencePicture& p : test.pictures)
    if (p.checks.empty()) p.checks.push_back(single(p.name));
  return test;
}

}  // namespace nlx::render_tool
