/*
 * Turns in-memory control structs into Tag values that writeTag or writeTagList can put into a
 * movie. Every make function hands a local ByteWriter to tagOf, which takes its bytes as the tag
 * body; the code-and-length header is added later, when the tag is written out. Field order and
 * widths have to mirror the readers in control_tags.cpp, because a body carries no separators or
 * field names.
 */
#include "nlx/swf/control_tag_writer.h"

#include "nlx/swf/movie_writer.h"

namespace nlx::swf {

namespace {

Tag tagOf(TagCode code, ByteWriter& out) {
  Tag tag;
  tag.code = static_cast<uint16_t>(code);
  tag.body = out.take();
  return tag;
}

}  // namespace

Tag makeShowFrame() {
  ByteWriter out;
  return tagOf(TagCode::ShowFrame, out);
}

Tag makeSetBackgroundColor(const Rgba& color) {
  ByteWriter out;
  writeRgb(out, color);
  return tagOf(TagCode::SetBackgroundColor, out);
}

Tag makeFileAttributes(const FileAttributes& attributes) {
  ByteWriter out;
  out.u32(attributes.flags);
  return tagOf(TagCode::FileAttributes, out);
}

Tag makeScriptLimits(const ScriptLimits& limits) {
  ByteWriter out;
  out.u16(limits.maxRecursionDepth);
  out.u16(limits.scriptTimeoutSeconds);
  return tagOf(TagCode::ScriptLimits, out);
}

Tag makeFrameLabel(const FrameLabel& label) {
  ByteWriter out;
  out.cString(label.name);
  // The anchor byte is left out rather than written as 0; readFrameLabel takes a body that ends
  // after the name as not being an anchor.
  if (label.namedAnchor) out.u8(1);
  return tagOf(TagCode::FrameLabel, out);
}

Tag makeDoAction(std::span<const uint8_t> actions) {
  ByteWriter out;
  out.bytes(actions);
  return tagOf(TagCode::DoAction, out);
}

Tag makeDoInitAction(const DoInitAction& action) {
  ByteWriter out;
  out.u16(action.spriteId);
  out.bytes(action.actions);
  return tagOf(TagCode::DoInitAction, out);
}

Tag makeDefineSprite(const DefineSprite& sprite) {
  ByteWriter out;
  out.u16(sprite.id);
  out.u16(sprite.frameCount);
  // writeTagList appends the End tag itself, so sprite.tags must not hold one of its own.
  writeTagList(out, sprite.tags);
  return tagOf(TagCode::DefineSprite, out);
}

Tag makePlaceObject(const PlaceObject& p, uint8_t swfVersion) {
  // An optional counts by being present, whatever its value: visible set to false still needs
  // PlaceObject3, because PlaceObject2 has no second flag byte to announce it.
  bool three = p.className || !p.filters.empty() || p.blendMode || p.cacheAsBitmap || p.visible || p.backgroundColor;
  uint8_t flags = 0;
  if (!p.clipActions.empty()) flags |= 0x80;
  if (p.clipDepth) flags |= 0x40;
  if (p.name) flags |= 0x20;
  if (p.ratio) flags |= 0x10;
  if (p.colorTransform) flags |= 0x08;
  if (p.matrix) flags |= 0x04;
  if (p.characterId) flags |= 0x02;
  if (p.move) flags |= 0x01;
  uint8_t flags3 = 0;
  if (p.backgroundColor) flags3 |= 0x40;
  if (p.visible) flags3 |= 0x20;
  if (p.className) flags3 |= 0x08;
  if (p.cacheAsBitmap) flags3 |= 0x04;
  if (p.blendMode) flags3 |= 0x02;
  if (!p.filters.empty()) flags3 |= 0x01;

  ByteWriter out;
  out.u8(flags);
  if (three) out.u8(flags3);
  // Values follow in ascending order of their flag bits, except the class name, which comes
  // straight after the depth. readPlaceObject relies on this order.
  out.u16(p.depth);
  if (three && p.className) out.cString(*p.className);
  if (p.characterId) out.u16(*p.characterId);
  if (p.matrix) writeMatrix(out, *p.matrix);
  if (p.colorTransform) writeColorTransform(out, *p.colorTransform, true);
  if (p.ratio) out.u16(*p.ratio);
  if (p.name) out.cString(*p.name);
  if (p.clipDepth) out.u16(*p.clipDepth);
  if (!p.filters.empty()) {
    out.u8(static_cast<uint8_t>(p.filters.size()));
    for (const Filter& f : p.filters) {
      out.u8(f.id);
      out.bytes(f.data);
    }
  }
  if (p.blendMode) out.u8(*p.blendMode);
  if (p.cacheAsBitmap) out.u8(*p.cacheAsBitmap);
  if (p.visible) out.u8(*p.visible);
  if (p.backgroundColor) writeRgba(out, *p.backgroundColor);
  if (!p.clipActions.empty()) {
    bool wide = swfVersion >= 6;
    uint32_t all = p.allClipEvents;
    // The summary word must cover the events of all records, so they are merged in: events 0x01
    // and 0x04 on top of allClipEvents 0 give 0x05.
    for (const ClipAction& c : p.clipActions) all |= c.events;
    out.u16(0);
    wide ? out.u32(all) : out.u16(static_cast<uint16_t>(all));
    for (const ClipAction& c : p.clipActions) {
      wide ? out.u32(c.events) : out.u16(static_cast<uint16_t>(c.events));
      bool key = c.events & clip_event::kKeyPress;
      // The stored size includes the key code byte, so 10 action bytes with a key press are
      // announced as 11.
      out.u32(static_cast<uint32_t>(c.actions.size() + (key ? 1 : 0)));
      if (key) out.u8(c.keyCode);
      out.bytes(c.actions);
    }
    // A zero event word ends the record list and must have the same width as the event words
    // before it.
    wide ? out.u32(0) : out.u16(0);
  }
  return tagOf(three ? TagCode::PlaceObject3 : TagCode::PlaceObject2, out);
}

Tag makeRemoveObject(const RemoveObject& remove) {
  ByteWriter out;
  // Only RemoveObject carries a character id, so its presence decides both the layout and the tag
  // code below.
  if (remove.characterId) out.u16(*remove.characterId);
  out.u16(remove.depth);
  return tagOf(remove.characterId ? TagCode::RemoveObject : TagCode::RemoveObject2, out);
}

namespace {

void writeSymbols(ByteWriter& out, const std::vector<SymbolName>& symbols) {
  out.u16(static_cast<uint16_t>(symbols.size()));
  for (const SymbolName& s : symbols) {
    out.u16(s.characterId);
    out.cString(s.name);
  }
}

}  // namespace

Tag makeExportAssets(const ExportAssets& exports) {
  ByteWriter out;
  writeSymbols(out, exports.symbols);
  return tagOf(TagCode::ExportAssets, out);
}

Tag makeImportAssets(const ImportAssets& imports) {
  ByteWriter out;
  out.cString(imports.url);
  writeSymbols(out, imports.symbols);
  return tagOf(TagCode::ImportAssets, out);
}

}  // namespace nlx::swf
