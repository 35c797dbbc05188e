// Character formats of text fields: the values a TextFormat object carries, each either set
// or unset (null), and how formats of a range of characters merge.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace nlx::movie {

enum TextFormatField {
  kFmtFont,
  kFmtSize,
  kFmtColor,
  kFmtBold,
  kFmtItalic,
  kFmtUnderline,
  kFmtUrl,
  kFmtTarget,
  kFmtAlign,
  kFmtLeftMargin,
  kFmtRightMargin,
  kFmtIndent,
  kFmtLeading,
  kFmtBlockIndent,
  kFmtBullet,
  kFmtTabStops,
  kFmtKerning,
  kFmtLetterSpacing,
  kFmtDisplay,
  kFmtFieldCount
};

struct TextFormatValue {
  bool set = false;
  std::u16string text;       // font, url, target, align, display
  double number = 0;         // sizes, colour, margins; 0/1 for flags
  std::vector<double> list;  // tab stops
  bool operator==(const TextFormatValue&) const = default;
};

struct TextFormatValues {
  std::array<TextFormatValue, kFmtFieldCount> v;
  bool operator==(const TextFormatValues&) const = default;
  // Copies every field that `other` sets.
  void apply(const TextFormatValues& other);
  // Leaves set only the fields equal in both.
  void intersect(const TextFormatValues& other);
};

// The format a new text field starts with; `color` is its text colour.
TextFormatValues defaultTextFormat(double sizePx, uint32_t color);

}  // namespace nlx::movie
