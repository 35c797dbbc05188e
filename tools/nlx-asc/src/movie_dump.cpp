/*
 * Turns the bytes of a movie into a readable listing: one header line, then an entry for each tag
 * in file order. The movie is parsed first, and each tag is then decoded by its kind and summed up
 * on a line. Sprites lead back into the tag loop with a deeper indent, and scripts are handed to
 * the disassembler. Everything is appended to one output string, and a tag that cannot be decoded
 * does not stop the listing.
 */
#include "movie_dump.h"

#include <cstdio>

#include "nlx/swf/action_decoder.h"
#include "nlx/swf/bitmap_tags.h"
#include "nlx/swf/button_tags.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/text_tags.h"

namespace nlx::asc {

namespace {

using namespace nlx::swf;

// Codes without a known name are still listed, by number.
std::string tagLabel(uint16_t code) {
  if (const char* name = tagName(code)) return name;
  return "Unknown" + std::to_string(code);
}

std::string quotedName(const std::string& text) { return "\"" + text + "\""; }

// Declared ahead because sprites hold tags of their own, so dumpTag() and dumpTags() call each
// other.
void dumpTags(const std::vector<Tag>& tags, uint8_t version, const std::string& indent, std::string& out);

// Scripts sit four spaces deeper than the indent passed in: four for a root frame script, six for
// one in a sprite or in a clip event of a root placement.
void dumpActions(std::span<const uint8_t> actions, const std::string& indent, std::string& out) {
  out += disassembleActions(actions, indent + "    ");
}

// Writes the label and size first, so even a tag that fails to decode shows both. Cases that fit
// on one line break out to the shared ending, which adds any error and the newline; those that
// print nested lines write their own newline and return.
void dumpTag(const Tag& tag, uint8_t version, const std::string& indent, std::string& out) {
  out += indent + tagLabel(tag.code) + " (" + std::to_string(tag.body.size()) + " bytes)";
  std::string error;
  switch (tag.kind()) {
    case TagCode::SetBackgroundColor: {
      Rgba c;
      if (readSetBackgroundColor(tag, c, error)) {
        char text[16];
        std::snprintf(text, sizeof text, " #%02X%02X%02X", c.r, c.g, c.b);
        out += text;
      }
      break;
    }
    case TagCode::FileAttributes: {
      FileAttributes a;
      if (readFileAttributes(tag, a, error)) {
        out += " flags=" + std::to_string(a.flags);
        if (a.has(FileAttributes::kUseNetwork)) out += " useNetwork";
        if (a.has(FileAttributes::kActionScript3)) out += " actionScript3";
        if (a.has(FileAttributes::kHasMetadata)) out += " hasMetadata";
      }
      break;
    }
    case TagCode::ScriptLimits: {
      ScriptLimits l;
      if (readScriptLimits(tag, l, error))
        out +=
            " recursion=" + std::to_string(l.maxRecursionDepth) + " timeout=" + std::to_string(l.scriptTimeoutSeconds);
      break;
    }
    case TagCode::FrameLabel: {
      FrameLabel l;
      if (readFrameLabel(tag, l, error)) out += " " + quotedName(l.name) + (l.namedAnchor ? " anchor" : "");
      break;
    }
    // The body of this tag is nothing but actions, so it goes to the disassembler without a reader
    // of its own.
    case TagCode::DoAction:
      out += "\n";
      dumpActions(tag.body, indent, out);
      return;
    case TagCode::DoInitAction: {
      DoInitAction a;
      if (readDoInitAction(tag, a, error)) {
        out += " sprite=" + std::to_string(a.spriteId) + "\n";
        dumpActions(a.actions, indent, out);
        return;
      }
      break;
    }
    case TagCode::DefineSprite: {
      DefineSprite s;
      if (readDefineSprite(tag, s, error)) {
        out += " id=" + std::to_string(s.id) + " frames=" + std::to_string(s.frameCount) + "\n";
        // The sprite's own tags are listed two spaces deeper, with the movie's version passed on
        // because placements inside need it.
        dumpTags(s.tags, version, indent + "  ", out);
        if (!s.warning.empty()) out += indent + "  ; " + s.warning + "\n";
        return;
      }
      break;
    }
    case TagCode::PlaceObject:
    case TagCode::PlaceObject2:
    case TagCode::PlaceObject3: {
      PlaceObject p;
      // The version is needed because clip event masks are 16 bits wide before SWF 6 and 32 bits
      // from then on.
      if (readPlaceObject(tag, version, p, error)) {
        out += " depth=" + std::to_string(p.depth);
        // Optional fields are printed only when the tag has them. A placement that moves an
        // existing object, for example, may show a depth and move but no id.
        if (p.characterId) out += " id=" + std::to_string(*p.characterId);
        if (p.move) out += " move";
        if (p.name) out += " name=" + quotedName(*p.name);
        if (p.className) out += " class=" + quotedName(*p.className);
        if (p.matrix)
          out += " x=" + std::to_string(p.matrix->translateX) + " y=" + std::to_string(p.matrix->translateY);
        if (p.clipDepth) out += " clipDepth=" + std::to_string(*p.clipDepth);
        out += "\n";
        for (const ClipAction& c : p.clipActions) {
          char events[32];
          // The mask is printed as raw hex, since one handler may answer several events at once.
          std::snprintf(events, sizeof events, "0x%X", c.events);
          out += indent + "  onClipEvent " + events + "\n";
          dumpActions(c.actions, indent + "  ", out);
        }
        return;
      }
      break;
    }
    case TagCode::RemoveObject:
    case TagCode::RemoveObject2: {
      RemoveObject r;
      if (readRemoveObject(tag, r, error)) out += " depth=" + std::to_string(r.depth);
      break;
    }
    case TagCode::ExportAssets: {
      ExportAssets e;
      if (readExportAssets(tag, e, error))
        for (const auto& s : e.symbols) out += " " + std::to_string(s.characterId) + "=" + quotedName(s.name);
      break;
    }
    case TagCode::ImportAssets:
    case TagCode::ImportAssets2: {
      ImportAssets i;
      if (readImportAssets(tag, i, error)) {
        out += " from " + quotedName(i.url);
        for (const auto& s : i.symbols) out += " " + std::to_string(s.characterId) + "=" + quotedName(s.name);
      }
      break;
    }
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4: {
      DefineShape s;
      if (readDefineShape(tag, s, error))
        out += " id=" + std::to_string(s.id) + " fills=" + std::to_string(s.shape.fillStyles.size()) +
               " lines=" + std::to_string(s.shape.lineStyles.size()) +
               " records=" + std::to_string(s.shape.records.size());
      break;
    }
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2: {
      DefineMorphShape m;
      if (readDefineMorphShape(tag, m, error)) out += " id=" + std::to_string(m.id);
      break;
    }
    case TagCode::DefineBits:
    case TagCode::DefineBitsJPEG2:
    case TagCode::DefineBitsJPEG3:
    case TagCode::DefineBitsJPEG4: {
      DefineBitsJpeg b;
      if (readDefineBitsJpeg(tag, b, error)) out += " id=" + std::to_string(b.id);
      break;
    }
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2: {
      DefineBitsLossless b;
      if (readDefineBitsLossless(tag, b, error))
        out += " id=" + std::to_string(b.id) + " " + std::to_string(b.width) + "x" + std::to_string(b.height);
      break;
    }
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3: {
      DefineFont f;
      if (readDefineFont(tag, f, error))
        out += " id=" + std::to_string(f.id) + (f.name.empty() ? "" : " name=" + quotedName(f.name)) +
               " glyphs=" + std::to_string(f.glyphs.size());
      break;
    }
    case TagCode::DefineText:
    case TagCode::DefineText2: {
      DefineText t;
      if (readDefineText(tag, t, error))
        out += " id=" + std::to_string(t.id) + " records=" + std::to_string(t.records.size());
      break;
    }
    case TagCode::DefineEditText: {
      DefineEditText t;
      if (readDefineEditText(tag, t, error)) {
        out += " id=" + std::to_string(t.id);
        if (!t.variableName.empty()) out += " var=" + quotedName(t.variableName);
        // A field whose initial text is present but empty prints an empty pair of quotes, while
        // one without initial text prints nothing.
        if (t.initialText) out += " text=" + quotedName(*t.initialText);
      }
      break;
    }
    case TagCode::DefineButton:
    case TagCode::DefineButton2: {
      DefineButton b;
      if (readDefineButton(tag, b, error)) {
        out += " id=" + std::to_string(b.id) + " records=" + std::to_string(b.records.size()) + "\n";
        // Each handler gets a line with its condition mask, followed by its disassembled actions,
        // in the same layout as clip events.
        for (const ButtonAction& a : b.actions) {
          char conditions[32];
          std::snprintf(conditions, sizeof conditions, "0x%X", a.conditions);
          out += indent + "  on " + conditions + "\n";
          dumpActions(a.actions, indent + "  ", out);
        }
        return;
      }
      break;
    }
    default:
      // Other definition tags are recognised by a name starting with Define, and their first two
      // bytes are taken as a little-endian id: bytes 5 and 1 give 261. The name is tested for null
      // before a string is built from it, and the size test keeps both reads inside the body.
      if (tag.body.size() >= 2 && !isSoundOrVideoTag(tag.code) && tagName(tag.code) &&
          std::string(tagName(tag.code)).rfind("Define", 0) == 0)
        out += " id=" + std::to_string(tag.body[0] | (tag.body[1] << 8));
      break;
  }
  // Reached by the cases that broke out, with whatever message a reader left in error.
  if (!error.empty()) out += " ; " + error;
  out += "\n";
}

void dumpTags(const std::vector<Tag>& tags, uint8_t version, const std::string& indent, std::string& out) {
  for (const Tag& tag : tags) dumpTag(tag, version, indent, out);
}

}  // namespace

// Returns false with the reader's message in error when the movie cannot be read, and leaves
// listing untouched. On success listing is replaced, not appended to.
bool dumpMovie(std::span<const uint8_t> bytes, std::string& listing, std::string& error) {
  Movie movie;
  if (!readMovie(bytes, movie, error)) return false;
  const Header& h = movie.header;
  char line[160];
  // The stage is shown in twips and in pixels, 20 twips to the pixel, so a width of 11000 also
  // appears as 550. The signature is worked out from the compression flag, not copied from the
  // bytes.
  std::snprintf(line, sizeof line, "%s version=%u length=%u stage=%dx%d twips (%g x %g px) rate=%g frames=%u\n",
                h.compressed ? "CWS" : "FWS", h.version, h.fileLength, h.frameRect.xMax - h.frameRect.xMin,
                h.frameRect.yMax - h.frameRect.yMin, (h.frameRect.xMax - h.frameRect.xMin) / 20.0,
                (h.frameRect.yMax - h.frameRect.yMin) / 20.0, h.frameRate(), h.frameCount);
  listing = line;
  dumpTags(movie.tags, h.version, "", listing);
  // A warning goes on the last line, after the tags that could be read, and does not make the dump
  // fail.
  if (!movie.warning.empty()) listing += "; " + movie.warning + "\n";
  return true;
}

}  // namespace nlx::asc
