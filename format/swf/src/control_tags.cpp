/*
 * Decodes the bodies of control tags into their structs. The bool readers first check the tag
 * kind; those that parse fields then read through a ByteReader without testing each step, and
 * check its state at the end through finish. On failure they return false with a message from
 * malformedTagMessage, and the output struct may be partly filled, so callers should use it only
 * after true. Problems inside a sprite's nested tag list are reported as a warning instead.
 */
#include "nlx/swf/control_tags.h"

namespace nlx::swf {

// A code without a known name is shown by number, for example "tag 99 at offset 120 is malformed:
// body cut short". A null what leaves out the part from the colon on.
std::string malformedTagMessage(const Tag& tag, const char* what) {
  const char* name = tagName(tag.code);
  std::string text = std::string(name ? name : "tag " + std::to_string(tag.code)) + " at offset " +
                     std::to_string(tag.offset) + " is malformed";
  if (what) text += std::string(": ") + what;
  return text;
}

namespace {

// Depends on the reader remembering an earlier failed read, which lets one call cover a whole
// series of reads.
bool finish(const ByteReader& in, const Tag& tag, std::string& error, const char* what = "body cut short") {
  if (in.ok()) return true;
  error = malformedTagMessage(tag, what);
  return false;
}

bool expect(const Tag& tag, TagCode code, std::string& error) {
  if (tag.kind() == code) return true;
  error = malformedTagMessage(tag, "unexpected tag kind");
  return false;
}

// Reads records until a zero event word or a failed read. wideFlags must match the width used when
// writing, or the records that follow are misread.
std::vector<ClipAction> readClipActionRecords(ByteReader& in, bool wideFlags) {
  std::vector<ClipAction> records;
  while (in.ok()) {
    uint32_t events = wideFlags ? in.u32() : in.u16();
    if (events == 0) break;
    uint32_t size = in.u32();
    ClipAction record;
    record.events = events;
    if (events & clip_event::kKeyPress) {
      // The key code is part of the counted size, so a size of 0 is contradictory here, and the
      // decrement below would wrap it to 0xffffffff.
      if (size == 0) {
        in.fail();
        break;
      }
      record.keyCode = in.u8();
      --size;
    }
    auto actions = in.bytes(size);
    record.actions.assign(actions.begin(), actions.end());
    records.push_back(std::move(record));
  }
  return records;
}

// Gives the byte count after the filter id. A result of 0 means that the length has to be worked
// out from the data or that the id is unknown.
size_t fixedFilterSize(uint8_t id) {
  switch (id) {
    case 0: return 23;  // drop shadow
    case 1: return 9;   // blur
    case 2: return 15;  // glow
    case 3: return 27;  // bevel
    case 6: return 80;  // colour matrix
    default: return 0;
  }
}

}  // namespace

std::vector<Filter> readFilterList(ByteReader& in) {
  std::vector<Filter> filters;
  unsigned count = in.u8();
  for (unsigned i = 0; i < count && in.ok(); ++i) {
    Filter f;
    f.id = in.u8();
    size_t start = in.position();
    if (size_t size = fixedFilterSize(f.id)) {
      in.skip(size);
    } else if (f.id == 4 || f.id == 7) {  // gradient glow / gradient bevel
      unsigned colors = in.u8();
      // Five bytes per colour plus a fixed 19: two colours skip 29 bytes, and with the count byte
      // f.data holds 30.
      in.skip(colors * 5 + 19);
    } else if (f.id == 5) {  // convolution
      unsigned columns = in.u8();
      unsigned rows = in.u8();
      // A 3 by 3 matrix skips 8 + 36 + 5 = 49 bytes, so f.data holds 51 with the two dimension
      // bytes.
      in.skip(8 + 4 * columns * rows + 4 + 1);
    } else {
      // Without a known length the next filter cannot be found, so an unknown id fails the whole
      // read.
      in.fail();
    }
    if (!in.ok()) break;
    auto all = in.data();
    // Keeps the parameters as raw bytes without the id, including any count or dimension bytes, so
    // makePlaceObject can write them back unchanged.
    f.data.assign(all.begin() + start, all.begin() + in.position());
    filters.push_back(std::move(f));
  }
  return filters;
}

bool readSetBackgroundColor(const Tag& tag, Rgba& color, std::string& error) {
  if (!expect(tag, TagCode::SetBackgroundColor, error)) return false;
  ByteReader in(tag.body);
  color = readRgb(in);
  return finish(in, tag, error);
}

bool readFileAttributes(const Tag& tag, FileAttributes& attributes, std::string& error) {
  if (!expect(tag, TagCode::FileAttributes, error)) return false;
  ByteReader in(tag.body);
  // The flags live in the first byte; older writers emit only that byte.
  attributes.flags = in.u8();
  return finish(in, tag, error);
}

bool readScriptLimits(const Tag& tag, ScriptLimits& limits, std::string& error) {
  if (!expect(tag, TagCode::ScriptLimits, error)) return false;
  ByteReader in(tag.body);
  limits.maxRecursionDepth = in.u16();
  limits.scriptTimeoutSeconds = in.u16();
  return finish(in, tag, error);
}

bool readFrameLabel(const Tag& tag, FrameLabel& label, std::string& error) {
  if (!expect(tag, TagCode::FrameLabel, error)) return false;
  ByteReader in(tag.body);
  label.name = in.cString();
  // The end test comes before the read so that a label without the optional byte does not put the
  // reader into failure. Values other than 1 count as no anchor.
  label.namedAnchor = in.ok() && !in.atEnd() && in.u8() == 1;
  return finish(in, tag, error, "label without terminator");
}

bool readDoAction(const Tag& tag, DoAction& action, std::string& error) {
  if (!expect(tag, TagCode::DoAction, error)) return false;
  // The whole body is action bytes, so there is no field that could be cut short, and an empty
  // body is accepted.
  action.actions = tag.body;
  return true;
}

bool readDoInitAction(const Tag& tag, DoInitAction& action, std::string& error) {
  if (!expect(tag, TagCode::DoInitAction, error)) return false;
  ByteReader in(tag.body);
  action.spriteId = in.u16();
  auto rest = in.rest();
  action.actions.assign(rest.begin(), rest.end());
  return finish(in, tag, error);
}

bool readDefineSprite(const Tag& tag, DefineSprite& sprite, std::string& error) {
  if (!expect(tag, TagCode::DefineSprite, error)) return false;
  ByteReader in(tag.body);
  sprite.id = in.u16();
  sprite.frameCount = in.u16();
  // The id and frame count must be sound before the remainder is taken as a nested tag list.
  if (!finish(in, tag, error)) return false;
  // readTagList sets the warning only when it meets a problem, so an old text has to be cleared
  // first. A damaged nested list still returns true, with the tags read up to that point; endTag
  // tells whether an End tag was found.
  sprite.warning.clear();
  sprite.tags = readTagList(in.rest(), tag.offset + 6 + 4, sprite.warning, &sprite.endTag);
  return true;
}

// Handles three layouts. PlaceObject has fixed fields, while the two later kinds start with flag
// bytes that say which values follow. swfVersion matters only for the width of clip event words,
// and should be the version of the movie that holds the tag.
bool readPlaceObject(const Tag& tag, uint8_t swfVersion, PlaceObject& place, std::string& error) {
  place = PlaceObject{};
  ByteReader in(tag.body);
  if (tag.kind() == TagCode::PlaceObject) {
    place.version = 1;
    place.characterId = in.u16();
    place.depth = in.u16();
    place.matrix = readMatrix(in);
    // This layout has no flag for the colour transform; leftover bytes are the only sign of it,
    // and it is read without alpha.
    if (in.ok() && !in.atEnd()) place.colorTransform = readColorTransform(in, false);
    return finish(in, tag, error);
  }
  if (tag.kind() != TagCode::PlaceObject2 && tag.kind() != TagCode::PlaceObject3) {
    error = malformedTagMessage(tag, "unexpected tag kind");
    return false;
  }
  bool three = tag.kind() == TagCode::PlaceObject3;
  place.version = three ? 3 : 2;
  uint8_t flags = in.u8();
  uint8_t flags3 = three ? in.u8() : 0;
  place.depth = in.u16();
  place.move = flags & 0x01;
  bool hasCharacter = flags & 0x02;
  bool hasImage = flags3 & 0x10;
  // A class name is stored either under its own flag or when the image flag comes together with a
  // character. Missing the second case would shift all later fields.
  if ((flags3 & 0x08) || (hasImage && hasCharacter)) place.className = in.cString();
  if (hasCharacter) place.characterId = in.u16();
  if (flags & 0x04) place.matrix = readMatrix(in);
  if (flags & 0x08) place.colorTransform = readColorTransform(in, true);
  if (flags & 0x10) place.ratio = in.u16();
  if (flags & 0x20) place.name = in.cString();
  if (flags & 0x40) place.clipDepth = in.u16();
  if (flags3 & 0x01) place.filters = readFilterList(in);
  if (flags3 & 0x02) place.blendMode = in.u8();
  if (flags3 & 0x04) place.cacheAsBitmap = in.u8() != 0;
  if (flags3 & 0x20) place.visible = in.u8() != 0;
  if (flags3 & 0x40) place.backgroundColor = readRgba(in);
  if (flags & 0x80) {
    bool wide = swfVersion >= 6;
    in.u16();  // reserved
    place.allClipEvents = wide ? in.u32() : in.u16();
    place.clipActions = readClipActionRecords(in, wide);
  }
  return finish(in, tag, error);
}

bool readRemoveObject(const Tag& tag, RemoveObject& remove, std::string& error) {
  remove = RemoveObject{};
  ByteReader in(tag.body);
  if (tag.kind() == TagCode::RemoveObject) {
    remove.characterId = in.u16();
  } else if (tag.kind() != TagCode::RemoveObject2) {
    error = malformedTagMessage(tag, "unexpected tag kind");
    return false;
  }
  remove.depth = in.u16();
  return finish(in, tag, error);
}

namespace {

std::vector<SymbolName> readSymbolNames(ByteReader& in) {
  std::vector<SymbolName> symbols;
  unsigned count = in.u16();
  for (unsigned i = 0; i < count && in.ok(); ++i) {
    SymbolName s;
    s.characterId = in.u16();
    s.name = in.cString();
    // An entry cut off halfway is dropped, and the caller's finish then reports the failure.
    if (in.ok()) symbols.push_back(std::move(s));
  }
  return symbols;
}

}  // namespace

bool readExportAssets(const Tag& tag, ExportAssets& exports, std::string& error) {
  if (!expect(tag, TagCode::ExportAssets, error)) return false;
  ByteReader in(tag.body);
  exports.symbols = readSymbolNames(in);
  return finish(in, tag, error);
}

bool readImportAssets(const Tag& tag, ImportAssets& imports, std::string& error) {
  if (tag.kind() != TagCode::ImportAssets && tag.kind() != TagCode::ImportAssets2) {
    error = malformedTagMessage(tag, "unexpected tag kind");
    return false;
  }
  ByteReader in(tag.body);
  imports.url = in.cString();
  // These bytes sit between the URL and the symbol count; without the skip they would be taken as
  // the count.
  if (tag.kind() == TagCode::ImportAssets2) in.skip(2);  // two reserved bytes
  imports.symbols = readSymbolNames(in);
  return finish(in, tag, error);
}

}  // namespace nlx::swf
