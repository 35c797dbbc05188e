// Turns a movie file into definitions: timelines of control tags with their action
// blocks decoded, the character dictionary and exports.
#include <algorithm>
#include <cmath>
#include <span>

#include "avm1/text.h"
#include "loader.h"
#include "nlx/swf/button_tags.h"
#include "nlx/swf/byte_reader.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/text_tags.h"
#include "player_impl.h"

namespace nlx::movie {

// Of labels that differ only in case, the first on the timeline is found.
int TimelineDef::findLabel(const std::u16string& name, bool caseSensitive) const {
  // Keeps the lowest frame seen so far, so the order in which the labels are walked does not
  // matter: with "Go" at 7 and "go" at 3, a caseless search for "GO" gives 3. It stays -1 when
  // nothing matches.
  int found = -1;
  std::u16string folded = caseSensitive ? name : avm1::foldText(name);
  for (auto& [l, f] : labels)
    if ((caseSensitive ? l == name : avm1::foldText(l) == folded) && (found < 0 || f < found)) found = f;
  return found;
}

// The file's version decides the encoding of its strings: UTF-8 from version 6, one Latin-1 byte
// per character before that.
std::u16string PlayerImpl::decodeText(const std::string& s, int version) const {
  return version >= 6 ? avm1::utf8ToUtf16(s) : avm1::latin1ToUtf16(s);
}

namespace {

// `kind` is written only when the result is true. Sprites and edit texts are absent because
// parseTimeline handles them in cases of their own.
bool isDefineTag(uint16_t code, CharacterDef::Kind& kind) {
  switch (code) {
    case 2:
    case 22:
    case 32:
    case 83:
    case 46:
    case 84: kind = CharacterDef::Shape; return true;
    case 11:
    case 33: kind = CharacterDef::Text; return true;
    case 7:
    case 34: kind = CharacterDef::Button; return true;
    case 6:
    case 21:
    case 35:
    case 90:
    case 20:
    case 36:
    case 10:
    case 48:
    case 75:
    case 14:
    case 60: kind = CharacterDef::Other; return true;
    default: return false;
  }
}

// Working state for one movie file. Sprites are parsed by the same Loader, so their nested
// definitions land in the same dictionary, fonts and exports as those of the main timeline.
struct Loader {
  PlayerImpl& p;
  MovieDef& m;

  // The blocks are made with the VM's heap, so p.vm must exist before any parsing starts.
  avm1::CodeBlock* decode(const std::vector<uint8_t>& bytes) {
    return avm1::decodeActions(p.vm->heap, bytes.data(), bytes.size(), m.version);
  }

  // The fields have no markers of their own: the two flag bytes say which are present. Each
  // present field must be consumed in this order, even when its value is dropped, or everything
  // after it is read from the wrong place.
  void parseEditText(const swf::Tag& tag, CharacterDef& c) {
    swf::ByteReader in(std::span<const uint8_t>(tag.body.data(), tag.body.size()));
    in.u16();
    c.bounds = swf::readRect(in);
    in.alignToByte();
    uint8_t f1 = in.u8(), f2 = in.u8();
    c.editFlags1 = f1;
    c.editFlags2 = f2;
    if (f1 & 0x01) c.editFontId = in.u16();               // font id
    if (f2 & 0x80) in.cString();                          // font class
    // Stored in twips, twenty to a pixel: 240 gives 12.0. The margins, indent and leading below
    // stay in twips.
    if (f1 & 0x01) c.editFontHeightPx = in.u16() / 20.0;  // height
    if (f1 & 0x04) {                                      // colour, RGBA
      uint32_t r = in.u8(), g = in.u8(), b = in.u8();
      // Alpha is read only to step over it.
      in.u8();
      c.textColor = (r << 16) | (g << 8) | b;
    }
    if (f1 & 0x02) c.maxChars = in.u16();  // max length
    if (f2 & 0x20) {                       // layout, in twips
      c.editAlign = in.u8();
      c.editLeftMargin = in.u16();
      c.editRightMargin = in.u16();
      c.editIndent = in.u16();
      // Leading is signed, unlike the margins: 0xFFD8 means -40 twips.
      c.editLeading = static_cast<int16_t>(in.u16());
    }
    c.variable = p.decodeText(in.cString(), m.version);
    if (f1 & 0x80) c.initialText = p.decodeText(in.cString(), m.version);
    // If the reader failed along the way the variable name is dropped, while the other fields keep
    // what was read.
    if (!in.ok()) { c.variable.clear(); }
  }

  // Shapes, morph shapes (their start shape) and static texts begin with their bounds;
  // DefineShape4 adds the outline's bounds without strokes.
  static void readCharacterBounds(const swf::Tag& tag, CharacterDef& c) {
    swf::ByteReader in(std::span<const uint8_t>(tag.body.data(), tag.body.size()));
    in.u16();
    swf::Rect r = swf::readRect(in);
    if (!in.ok()) return;
    // Both rectangles start out equal, so edgeBounds is usable for tags that carry no separate
    // one, and also when reading that one fails below.
    c.bounds = c.edgeBounds = r;
    if (tag.code == 83 || tag.code == 84) {
      in.alignToByte();
      if (tag.code == 84) swf::readRect(in);  // end shape's bounds
      // Rectangles are packed in bits and each starts on a byte boundary. This realigns after the
      // skipped end bounds; for code 83 the reader is already aligned.
      in.alignToByte();
      swf::Rect e = swf::readRect(in);
      if (in.ok()) c.edgeBounds = e;
    }
  }

  void parseFont(const swf::Tag& tag) {
    swf::DefineFont f;
    std::string err;
    if (!swf::readDefineFont(tag, f, err)) {
      m.warnings.push_back(err);
      return;
    }
    FontDef& d = m.fonts[f.id];
    d.name = p.decodeText(f.name, m.version);
    d.bold = f.bold;
    d.italic = f.italic;
    d.hasGlyphs = !f.glyphs.empty();
    // Version 1 fonts bring no character codes; parseFontInfo supplies them, so the list is left
    // alone here.
    if (f.version >= 2) d.codes = f.codes;
    // Version 3 glyph units are twenty times finer. An advance of 10240 is half an em there, but
    // ten ems in the older versions.
    d.emSize = f.version == 3 ? 20480 : 1024;
    d.hasLayout = f.hasLayout;
    d.ascent = f.ascent;
    d.descent = f.descent;
    d.leading = f.leading;
    d.advances = f.advances;
    m.characters[f.id].kind = CharacterDef::Other;
  }

  // DefineFontInfo 1 and 2: the name and character codes of a DefineFont's glyphs.
  void parseFontInfo(const swf::Tag& tag) {
    swf::ByteReader in(std::span<const uint8_t>(tag.body.data(), tag.body.size()));
    uint16_t id = in.u16();
    unsigned nameLen = in.u8();
    std::string name;
    for (unsigned i = 0; i < nameLen && in.ok(); ++i) name.push_back(static_cast<char>(in.u8()));
    uint8_t flags = in.u8();
    if (tag.code == 62) in.u8();  // language
    // Checked before m.fonts is indexed, since indexing would create an entry for a broken tag.
    if (!in.ok()) return;
    FontDef& d = m.fonts[id];
    if (!name.empty() && name.back() == 0) name.pop_back();
    d.name = p.decodeText(name, m.version);
    d.bold = flags & 0x02;
    d.italic = flags & 0x04;
    // Emptied first, so a later tag for the same font replaces its codes instead of adding to
    // them.
    d.codes.clear();
    // The codes fill the rest of the tag, so no count is stored. With wide codes, five bytes left
    // give two codes and the odd byte is ignored.
    bool wide = flags & 0x01;
    while (in.ok() && in.remaining() >= (wide ? 2u : 1u)) d.codes.push_back(wide ? in.u16() : in.u8());
  }

  // A static text's runs; a run placed lower than the one before starts a new line.
  void parseStaticText(const swf::Tag& tag, CharacterDef& c) {
    swf::DefineText t;
    std::string err;
    if (!swf::readDefineText(tag, t, err)) {
      m.warnings.push_back(err);
      return;
    }
    c.textRuns.clear();
    // The font and the vertical offset carry over from record to record, because a record names
    // only what it changes.
    uint16_t font = 0;
    bool haveY = false;
    int y = 0;
    for (const swf::TextRecord& r : t.records) {
      if (r.fontId) font = *r.fontId;
      StaticTextRun run;
      run.fontId = font;
      if (r.yOffset) {
        // Any change of offset, up or down, starts a line, but the first offset never does:
        // offsets 200, 200 and 480 give false, false, true.
        run.newLine = haveY && *r.yOffset != y;
        y = *r.yOffset;
        haveY = true;
      }
      for (const swf::GlyphEntry& g : r.glyphs) run.glyphs.push_back(g.index);
      c.textRuns.push_back(std::move(run));
    }
  }

  // DefineSound: sample rate and count give the length.
  static void parseSoundLength(const swf::Tag& tag, CharacterDef& c) {
    if (tag.body.size() < 7) return;
    static constexpr double kRates[] = {5512.5, 11025, 22050, 44100};
    uint8_t flags = tag.body[2];
    // Little-endian, after two bytes of id and one of flags. The top byte is widened first because
    // shifting a value of 128 or more by 24 would not fit in an int.
    uint32_t samples = tag.body[3] | (tag.body[4] << 8) | (tag.body[5] << 16) | (uint32_t(tag.body[6]) << 24);
    // Bits 2 and 3 of the flags choose the rate: flags 0x0C select index 3, 44100 Hz, so 66150
    // samples last 1500 ms.
    c.soundMs = std::round(samples * 1000.0 / kRates[(flags >> 2) & 3]);
  }

  // A button's records, as placements on its own display list, and its actions.
  void parseButtonParts(const swf::Tag& tag, CharacterDef& c) {
    swf::DefineButton b;
    std::string err;
    if (!swf::readDefineButton(tag, b, err)) {
      m.warnings.push_back(err);
      return;
    }
    // Each record's states travel with its placement through the sort; they are split afterwards
    // into two lists that must stay matched by index.
    std::vector<std::pair<FrameItem, uint8_t>> parts;
    for (const swf::ButtonRecord& r : b.records) {
      FrameItem item{FrameItem::Place};
      item.place.version = 2;
      item.place.depth = r.depth;
      item.place.characterId = r.characterId;
      item.place.matrix = r.matrix;
      if (b.version == 2) item.place.colorTransform = r.colorTransform;
      if (r.blendMode) item.place.blendMode = r.blendMode;
      item.depth = r.depth;
      parts.emplace_back(std::move(item), r.states);
    }
    // Ordered by depth; a stable sort keeps records that share a depth in the order of the file.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& x, const auto& y) { return x.first.depth < y.first.depth; });
    for (auto& [item, states] : parts) {
      c.buttonParts.push_back(std::move(item));
      c.buttonPartStates.push_back(states);
    }
    for (const swf::ButtonAction& a : b.actions) c.buttonActions.push_back({a.conditions, decode(a.actions)});
    c.trackAsMenu = b.trackAsMenu;
  }

  // frames.back() is the frame being filled. ShowFrame closes it by adding an empty one, so tags
  // before the first ShowFrame belong to frame 0. Sprites come through here again with their own
  // tag list and timeline.
  void parseTimeline(const std::vector<swf::Tag>& tags, TimelineDef& tl) {
    tl.frames.emplace_back();
    std::string err;
    for (const swf::Tag& tag : tags) {
      switch (tag.code) {
        case 1:  // ShowFrame
          tl.frames.emplace_back();
          break;
        case 43: {
          swf::FrameLabel l;
          if (swf::readFrameLabel(tag, l, err)) {
            std::u16string name = p.decodeText(l.name, m.version);
            // The first use of a name stands. Frame numbers count from 0 here.
            if (!tl.labels.count(name)) tl.labels[name] = static_cast<int>(tl.frames.size() - 1);
          }
          break;
        }
        case 4:
        case 26:
        case 70: {
          FrameItem item{FrameItem::Place};
          if (!swf::readPlaceObject(tag, static_cast<uint8_t>(m.version), item.place, err)) {
            m.warnings.push_back(err);
            break;
          }
          // One decoded block per clip action, in the same order, so the two lists pair up by
          // index.
          for (auto& ca : item.place.clipActions) item.clipCode.push_back(decode(ca.actions));
          item.depth = item.place.depth;
          tl.frames.back().push_back(std::move(item));
          break;
        }
        case 5:
        case 28: {
          swf::RemoveObject r;
          if (!swf::readRemoveObject(tag, r, err)) break;
          FrameItem item{FrameItem::Remove};
          item.depth = r.depth;
          tl.frames.back().push_back(std::move(item));
          break;
        }
        case 12: {
          swf::DoAction a;
          if (!swf::readDoAction(tag, a, err)) break;
          FrameItem item{FrameItem::Action};
          item.code = decode(a.actions);
          tl.frames.back().push_back(std::move(item));
          break;
        }
        case 59: {
          swf::DoInitAction a;
          if (!swf::readDoInitAction(tag, a, err)) break;
          FrameItem item{FrameItem::InitAction};
          item.code = decode(a.actions);
          item.spriteId = a.spriteId;
          tl.frames.back().push_back(std::move(item));
          break;
        }
        case 39: {
          swf::DefineSprite s;
          if (!swf::readDefineSprite(tag, s, err)) {
            m.warnings.push_back(err);
            break;
          }
          // This reference is held while the nested parse may add characters, so the dictionary
          // must be a container whose references survive insertion.
          CharacterDef& c = m.characters[s.id];
          c.kind = CharacterDef::Sprite;
          c.timeline = std::make_unique<TimelineDef>();
          c.timeline->id = s.id;
          parseTimeline(s.tags, *c.timeline);
          // Has to follow the nested parse, which sets partialLastFrame. A sprite without its end
          // tag, or with items after its last ShowFrame, does not loop.
          c.timeline->loops = s.endTag && !c.timeline->partialLastFrame;
          // Leaves out the sprite's id and frame count, two bytes each; the size test keeps the
          // unsigned subtraction from wrapping.
          c.timeline->byteLength = static_cast<uint32_t>(tag.body.size() >= 4 ? tag.body.size() - 4 : 0);
          break;
        }
        case 37: {
          if (tag.body.size() < 2) break;
          uint16_t id = tag.body[0] | (tag.body[1] << 8);
          CharacterDef& c = m.characters[id];
          c.kind = CharacterDef::EditText;
          parseEditText(tag, c);
          break;
        }
        case 10:
        case 48:
        case 75: parseFont(tag); break;
        case 13:
        case 62: parseFontInfo(tag); break;
        case 56: {
          swf::ExportAssets e;
          if (!swf::readExportAssets(tag, e, err)) break;
          // Keys are case-folded, so lookups must fold the name as well. A later export with the
          // same folded name replaces the earlier one.
          for (auto& s : e.symbols) m.exports[avm1::foldText(p.decodeText(s.name, m.version))] = s.characterId;
          break;
        }
        default: {
          CharacterDef::Kind k;
          if (isDefineTag(tag.code, k) && tag.body.size() >= 2) {
            uint16_t id = tag.body[0] | (tag.body[1] << 8);
            m.characters[id].kind = k;
            if (k == CharacterDef::Shape || k == CharacterDef::Text) readCharacterBounds(tag, m.characters[id]);
            if (k == CharacterDef::Button) parseButtonParts(tag, m.characters[id]);
            if (k == CharacterDef::Text) parseStaticText(tag, m.characters[id]);
            // A copy of the tag, so it remains valid once the parsed file's tag list is gone.
            if (k == CharacterDef::Shape) m.characters[id].shapeTag = std::make_shared<const swf::Tag>(tag);
            if (tag.code == 14) parseSoundLength(tag, m.characters[id]);
            if (tag.code == 20 || tag.code == 36 || tag.code == 6 || tag.code == 21 || tag.code == 35 || tag.code == 90)
              m.characters[id].bitmapTag = std::make_shared<const swf::Tag>(tag);
          }
          break;
        }
      }
    }
    // Must be settled before the pop below. Two ShowFrames with nothing after them leave three
    // entries, the last empty, and end as two frames; an item after the second keeps all three. A
    // timeline without content still has one frame.
    tl.partialLastFrame = !tl.frames.back().empty();
    if (tl.frames.size() > 1 && tl.frames.back().empty()) tl.frames.pop_back();
  }
};

}  // namespace

// The timeline is parsed first, then the top-level tags are walked again for the background, so a
// colour tag inside a sprite is not considered.
void parseMovieDefinition(PlayerImpl& p, MovieDef& m, const swf::Movie& movie) {
  Loader l{p, m};
  l.parseTimeline(movie.tags, m.root);
  for (const swf::Tag& t : movie.tags) {
    swf::Rgba c;
    std::string err;
    // The first background colour stands; later ones change nothing.
    if (t.code == 9 && !m.hasBackground && swf::readSetBackgroundColor(t, c, err)) {
      m.hasBackground = true;
      // Packed as 0xRRGGBB: 0x12, 0x34 and 0x56 give 0x123456.
      m.background = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
  }
  // Frames the header promises but the file lacks never arrive: the playhead waits at the last one.
  m.root.declaredFrames = movie.header.frameCount;
  // The length the header states, not a count of the bytes read.
  m.root.byteLength = movie.header.fileLength;
}

}  // namespace nlx::movie
