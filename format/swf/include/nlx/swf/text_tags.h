// Fonts and text: DefineFont 1 to 3, DefineText 1 and 2, DefineEditText, read into
// structures; DefineFont2 (for device fonts) and DefineEditText also written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nlx/swf/movie_reader.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/types.h"

namespace nlx::swf {

struct KerningRecord {
  uint16_t left = 0, right = 0;
  int16_t adjustment = 0;
};

struct DefineFont {
  uint8_t version = 1;  // 1, 2 or 3
  uint16_t id = 0;
  std::string name;  // DefineFont2/3
  bool bold = false, italic = false, smallText = false, shiftJis = false, ansi = false, wideCodes = false;
  uint8_t languageCode = 0;
  std::vector<std::vector<ShapeRecord>> glyphs;
  std::vector<uint16_t> codes;  // character code of each glyph (DefineFont2/3)
  bool hasLayout = false;
  uint16_t ascent = 0, descent = 0;
  int16_t leading = 0;
  std::vector<int16_t> advances;
  std::vector<Rect> glyphBounds;
  std::vector<KerningRecord> kerning;
  // A font without glyphs: text in it is drawn with the system font of that name.
  bool isDeviceFont() const { return glyphs.empty(); }
};
bool readDefineFont(const Tag& tag, DefineFont& font, std::string& error);
// DefineFont2 without glyphs: a device font reference for text fields.
Tag makeDeviceFont(uint16_t id, const std::string& name, bool bold = false, bool italic = false);

struct GlyphEntry {
  uint32_t index = 0;
  int32_t advance = 0;
};

struct TextRecord {
  std::optional<uint16_t> fontId;
  std::optional<Rgba> color;
  std::optional<int16_t> xOffset, yOffset;
  std::optional<uint16_t> height;  // with the font
  std::vector<GlyphEntry> glyphs;
};

struct DefineText {
  uint8_t version = 1;  // 1 or 2 (colours with alpha)
  uint16_t id = 0;
  Rect bounds;
  Matrix matrix;
  std::vector<TextRecord> records;
};
bool readDefineText(const Tag& tag, DefineText& text, std::string& error);

struct DefineEditText {
  uint16_t id = 0;
  Rect bounds;
  bool wordWrap = false, multiline = false, password = false, readOnly = false, autoSize = false, noSelect = false,
       border = false, wasStatic = false, html = false, useOutlines = false;
  std::optional<uint16_t> fontId;
  std::optional<std::string> fontClass;
  uint16_t fontHeight = 240;  // twips
  std::optional<Rgba> textColor;
  std::optional<uint16_t> maxLength;
  struct Layout {
    uint8_t align = 0;  // 0 left, 1 right, 2 centre, 3 justify
    uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
    int16_t leading = 0;
  };
  std::optional<Layout> layout;
  std::string variableName;
  std::optional<std::string> initialText;
};
bool readDefineEditText(const Tag& tag, DefineEditText& text, std::string& error);
Tag makeDefineEditText(const DefineEditText& text);

}  // namespace nlx::swf
