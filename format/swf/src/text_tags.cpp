/*
 * Converts font and text tags between their SWF byte layout and plain structures. The readers
 * reset their output, check the tag kind and then pull the fields in stored order from a
 * ByteReader, testing its state after a group of reads rather than after each one. When a reader
 * returns false the error text is set and the structure may be half filled, so its contents should
 * not be used. The two make functions go the other way, building a body with ByteWriter and
 * wrapping it in a new tag.
 */
#include "nlx/swf/text_tags.h"

#include "nlx/swf/byte_writer.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_writer.h"

namespace nlx::swf {

namespace {

// Glyph outlines: each glyph's shape starts at its entry of the offset table.
bool readGlyphs(std::span<const uint8_t> table, const std::vector<uint32_t>& offsets, size_t end,
                std::vector<std::vector<ShapeRecord>>& glyphs) {
  // A glyph's bytes run up to the next offset and the last one's up to end, so offsets may not
  // decrease. With offsets 4 and 10 and end 25 the slices are 4 to 10 and 10 to 25. Giving each
  // glyph its own reader keeps a broken shape from running into its neighbour.
  for (size_t i = 0; i < offsets.size(); ++i) {
    size_t start = offsets[i];
    size_t stop = i + 1 < offsets.size() ? offsets[i + 1] : end;
    if (start > stop || stop > table.size()) return false;
    ByteReader in(table.subspan(start, stop - start));
    glyphs.push_back(readShapeRecords(in, 1));
    if (!in.ok()) return false;
  }
  return true;
}

}  // namespace

// Handles two layouts: DefineFont holds just an id and glyph shapes, while DefineFont2 and
// DefineFont3 share one that adds flags, a name, character codes and optional metrics.
bool readDefineFont(const Tag& tag, DefineFont& font, std::string& error) {
  font = DefineFont{};
  auto bad = [&](const char* what) {
    error = malformedTagMessage(tag, what);
    return false;
  };
  ByteReader in(tag.body);
  if (tag.kind() == TagCode::DefineFont) {
    font.version = 1;
    font.id = in.u16();
    if (!in.ok()) return bad("body cut short");
    auto table = in.rest();
    if (table.empty()) return true;
    ByteReader offsets(table);
    // This layout stores no glyph count. Shapes begin right after the offset table, so the first
    // offset is also the table's size in bytes: 6 means three two-byte entries. An odd value
    // cannot be such a size.
    uint16_t first = offsets.u16();
    if (!offsets.ok() || first % 2 || first > table.size()) return bad("bad glyph offset table");
    std::vector<uint32_t> starts;
    // The first entry was already consumed to size the table, so it is reused here and only the
    // later ones are read.
    for (unsigned i = 0; i < first / 2u; ++i) starts.push_back(i == 0 ? first : offsets.u16());
    if (!offsets.ok() || !readGlyphs(table, starts, table.size(), font.glyphs)) return bad("bad glyph shapes");
    return true;
  }
  if (tag.kind() != TagCode::DefineFont2 && tag.kind() != TagCode::DefineFont3) return bad("unexpected tag kind");
  font.version = tag.kind() == TagCode::DefineFont2 ? 2 : 3;
  font.id = in.u16();
  uint8_t flags = in.u8();
  font.hasLayout = flags & 0x80;
  font.shiftJis = flags & 0x40;
  font.smallText = flags & 0x20;
  font.ansi = flags & 0x10;
  bool wideOffsets = flags & 0x08;
  font.wideCodes = flags & 0x04;
  font.italic = flags & 0x02;
  font.bold = flags & 0x01;
  font.languageCode = in.u8();
  font.name = in.lengthPrefixedString();
  while (!font.name.empty() && font.name.back() == '\0') font.name.pop_back();
  unsigned count = in.u16();
  if (!in.ok()) return bad("body cut short");
  if (count == 0 && in.remaining() < (wideOffsets ? 4u : 2u)) return true;  // device font without a code table
  // Glyph and code table offsets are counted from this position, not from the start of the body,
  // which is why the table span below begins here.
  size_t tableStart = in.position();
  std::vector<uint32_t> offsets;
  for (unsigned i = 0; i < count; ++i) offsets.push_back(wideOffsets ? in.u32() : in.u16());
  // Stored directly after the glyph offsets in the same width. It also marks where the last
  // glyph's shape ends.
  uint32_t codeTableOffset = wideOffsets ? in.u32() : in.u16();
  if (!in.ok()) return bad("glyph offset table cut short");
  auto table = std::span<const uint8_t>(tag.body).subspan(tableStart);
  if (codeTableOffset > table.size() || !readGlyphs(table, offsets, codeTableOffset, font.glyphs))
    return bad("bad glyph shapes");
  ByteReader rest(table.subspan(codeTableOffset));
  // Codes, advances and bounds are parallel to the glyphs: entry i of each describes glyph i. All
  // of them are sized by the one count read above.
  for (unsigned i = 0; i < count; ++i) font.codes.push_back(font.wideCodes ? rest.u16() : rest.u8());
  if (font.hasLayout) {
    font.ascent = rest.u16();
    font.descent = rest.u16();
    font.leading = rest.s16();
    for (unsigned i = 0; i < count; ++i) font.advances.push_back(rest.s16());
    for (unsigned i = 0; i < count && rest.ok(); ++i) font.glyphBounds.push_back(readRect(rest));
    unsigned kerningCount = rest.u16();
    // The ok test stops the loop once the data runs out, so a large count in a short body does not
    // pile up empty records.
    for (unsigned i = 0; i < kerningCount && rest.ok(); ++i) {
      KerningRecord k;
      k.left = font.wideCodes ? rest.u16() : rest.u8();
      k.right = font.wideCodes ? rest.u16() : rest.u8();
      k.adjustment = rest.s16();
      font.kerning.push_back(k);
    }
  }
  if (!rest.ok()) return bad("code or layout table cut short");
  return true;
}

// Builds a DefineFont2 that carries a name and style but no glyph shapes. The wide offset flag
// stays clear, so the code table offset below takes two bytes.
Tag makeDeviceFont(uint16_t id, const std::string& name, bool bold, bool italic) {
  ByteWriter out;
  out.u16(id);
  out.u8(static_cast<uint8_t>(0x04 | (italic ? 0x02 : 0) | (bold ? 0x01 : 0)));  // wide codes
  out.u8(0);
  // The length is written as a single byte, so the name is cut to 255 bytes.
  std::string shortName = name.substr(0, 255);
  out.u8(static_cast<uint8_t>(shortName.size()));
  out.bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(shortName.data()), shortName.size()));
  out.u16(0);  // no glyphs
  // Offsets count from the start of the offset table, which with no glyphs is this two-byte field
  // itself. readDefineFont then finds a table of 2 bytes, a code table at 2 and nothing to read
  // there.
  out.u16(2);  // code table offset: right after itself
  Tag tag;
  tag.code = static_cast<uint16_t>(TagCode::DefineFont2);
  tag.body = out.take();
  return tag;
}

bool readDefineText(const Tag& tag, DefineText& text, std::string& error) {
  text = DefineText{};
  if (tag.kind() == TagCode::DefineText) {
    text.version = 1;
  } else if (tag.kind() == TagCode::DefineText2) {
    text.version = 2;
  } else {
    error = malformedTagMessage(tag, "unexpected tag kind");
    return false;
  }
  ByteReader in(tag.body);
  text.id = in.u16();
  text.bounds = readRect(in);
  text.matrix = readMatrix(in);
  unsigned glyphBits = in.u8();
  unsigned advanceBits = in.u8();
  // Index and advance are read into values of at most 32 bits; a larger width marks the reader as
  // failed, so the loop below never starts.
  if (glyphBits > 32 || advanceBits > 32) in.fail();
  while (in.ok()) {
    uint8_t flags = in.u8();
    // A zero flag byte ends the list. A body that stops without one runs the reader past its end
    // and is reported as cut short.
    if (flags == 0) break;
    TextRecord r;
    if (flags & 0x08) r.fontId = in.u16();
    if (flags & 0x04) r.color = text.version == 2 ? readRgba(in) : readRgb(in);
    if (flags & 0x01) r.xOffset = in.s16();
    if (flags & 0x02) r.yOffset = in.s16();
    // The height shares the font flag but is stored after the offsets, so it cannot be read
    // together with the font id.
    if (flags & 0x08) r.height = in.u16();
    unsigned count = in.u8();
    for (unsigned i = 0; i < count && in.ok(); ++i) {
      GlyphEntry g;
      g.index = in.ubits(glyphBits);
      g.advance = in.sbits(advanceBits);
      r.glyphs.push_back(g);
    }
    // Glyph entries are packed as bits, while the next record's flags start on a whole byte.
    in.alignToByte();
    if (in.ok()) text.records.push_back(std::move(r));
  }
  if (!in.ok()) {
    error = malformedTagMessage(tag, "text records cut short");
    return false;
  }
  return true;
}

bool readDefineEditText(const Tag& tag, DefineEditText& t, std::string& error) {
  t = DefineEditText{};
  if (tag.kind() != TagCode::DefineEditText) {
    error = malformedTagMessage(tag, "unexpected tag kind");
    return false;
  }
  ByteReader in(tag.body);
  t.id = in.u16();
  t.bounds = readRect(in);
  // The declarators are evaluated left to right, so f1 takes the first flag byte and f2 the
  // second. The has... flags only say which optional fields follow; the rest are settings stored
  // as they are.
  uint8_t f1 = in.u8(), f2 = in.u8();
  bool hasText = f1 & 0x80;
  t.wordWrap = f1 & 0x40;
  t.multiline = f1 & 0x20;
  t.password = f1 & 0x10;
  t.readOnly = f1 & 0x08;
  bool hasColor = f1 & 0x04, hasMaxLength = f1 & 0x02, hasFont = f1 & 0x01;
  bool hasFontClass = f2 & 0x80;
  t.autoSize = f2 & 0x40;
  bool hasLayout = f2 & 0x20;
  t.noSelect = f2 & 0x10;
  t.border = f2 & 0x08;
  t.wasStatic = f2 & 0x04;
  t.html = f2 & 0x02;
  t.useOutlines = f2 & 0x01;
  if (hasFont) t.fontId = in.u16();
  if (hasFontClass) t.fontClass = in.cString();
  // One height serves both ways of naming a font, so it is present when either flag is set.
  if (hasFont || hasFontClass) t.fontHeight = in.u16();
  if (hasColor) t.textColor = readRgba(in);
  if (hasMaxLength) t.maxLength = in.u16();
  if (hasLayout) {
    DefineEditText::Layout l;
    l.align = in.u8();
    l.leftMargin = in.u16();
    l.rightMargin = in.u16();
    l.indent = in.u16();
    l.leading = in.s16();
    t.layout = l;
  }
  t.variableName = in.cString();
  if (hasText) t.initialText = in.cString();
  if (!in.ok()) {
    error = malformedTagMessage(tag, "body cut short");
    return false;
  }
  return true;
}

// Mirrors readDefineEditText field by field; a change to the order or flags of one must be made in
// the other. Each presence bit is derived from the same optional member that decides below whether
// the field is written.
Tag makeDefineEditText(const DefineEditText& t) {
  ByteWriter out;
  out.u16(t.id);
  writeRect(out, t.bounds);
  uint8_t f1 = (t.initialText ? 0x80 : 0) | (t.wordWrap ? 0x40 : 0) | (t.multiline ? 0x20 : 0) |
               (t.password ? 0x10 : 0) | (t.readOnly ? 0x08 : 0) | (t.textColor ? 0x04 : 0) | (t.maxLength ? 0x02 : 0) |
               (t.fontId ? 0x01 : 0);
  // A font id wins over a font class: with both set, neither the class flag nor the class name is
  // written.
  uint8_t f2 = (t.fontClass && !t.fontId ? 0x80 : 0) | (t.autoSize ? 0x40 : 0) | (t.layout ? 0x20 : 0) |
               (t.noSelect ? 0x10 : 0) | (t.border ? 0x08 : 0) | (t.wasStatic ? 0x04 : 0) | (t.html ? 0x02 : 0) |
               (t.useOutlines ? 0x01 : 0);
  out.u8(f1);
  out.u8(f2);
  if (t.fontId) out.u16(*t.fontId);
  else if (t.fontClass) out.cString(*t.fontClass);
  if (t.fontId || t.fontClass) out.u16(t.fontHeight);
  if (t.textColor) writeRgba(out, *t.textColor);
  if (t.maxLength) out.u16(*t.maxLength);
  if (t.layout) {
    out.u8(t.layout->align);
    out.u16(t.layout->leftMargin);
    out.u16(t.layout->rightMargin);
    out.u16(t.layout->indent);
    out.s16(t.layout->leading);
  }
  out.cString(t.variableName);
  if (t.initialText) out.cString(*t.initialText);
  Tag tag;
  tag.code = static_cast<uint16_t>(TagCode::DefineEditText);
  tag.body = out.take();
  return tag;
}

}  // namespace nlx::swf
