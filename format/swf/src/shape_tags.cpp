/*
 * Reads shape and morph shape tags into structs and writes shapes back as tags. Both directions
 * work in the same sequence: bounds, fill and line style tables, then a bit-packed stream of edges
 * and style changes whose index widths depend on the current tables. The shape version is passed
 * down because it decides the colour format, the long form of style counts and the line style
 * layout. Readers run on after a failed read and leave the final check to the public functions,
 * which return false with an error.
 */
#include "nlx/swf/shape_tags.h"

#include <algorithm>
#include <cmath>

#include "nlx/swf/byte_writer.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_writer.h"

namespace nlx::swf {

namespace {

// Versions 1 and 2 store three colour bytes, later ones add alpha. A wrong version would shift
// everything that follows.
Rgba readColor(ByteReader& in, uint8_t shapeVersion) { return shapeVersion >= 3 ? readRgba(in) : readRgb(in); }

Gradient readGradient(ByteReader& in, uint8_t shapeVersion, bool focal) {
  Gradient g;
  uint8_t head = in.u8();
  // The head byte holds two bits of spread mode, two of interpolation mode and four of record
  // count: 0x43 means spread mode 1, interpolation mode 0 and three records.
  g.spreadMode = head >> 6;
  g.interpolationMode = (head >> 4) & 3;
  unsigned count = head & 0x0f;
  for (unsigned i = 0; i < count && in.ok(); ++i) {
    GradientRecord r;
    r.ratio = in.u8();
    r.color = readColor(in, shapeVersion);
    g.records.push_back(r);
  }
  // The focal point comes after the records as 8.8 fixed point, so a stored 128 gives 0.5.
  if (focal) g.focalPoint = in.s16() / 256.0;
  return g;
}

FillStyle readFillStyle(ByteReader& in, uint8_t shapeVersion) {
  FillStyle f;
  f.type = in.u8();
  if (f.type == FillStyle::kSolid) {
    f.color = readColor(in, shapeVersion);
  } else if (f.isGradient()) {
    f.matrix = readMatrix(in);
    f.gradient = readGradient(in, shapeVersion, f.type == FillStyle::kFocalRadialGradient);
  } else if (f.isBitmap()) {
    f.bitmapId = in.u16();
    f.matrix = readMatrix(in);
  } else {
    // The size of an unknown fill type cannot be known, so nothing after it could be read
    // correctly.
    in.fail();
  }
  return f;
}

unsigned readStyleCount(ByteReader& in, uint8_t shapeVersion) {
  unsigned count = in.u8();
  // From version 2 on, 0xff announces a 16-bit count; in version 1 it is simply 255 styles.
  if (count == 0xff && shapeVersion >= 2) count = in.u16();
  return count;
}

std::vector<FillStyle> readFillStyles(ByteReader& in, uint8_t shapeVersion) {
  std::vector<FillStyle> fills;
  unsigned count = readStyleCount(in, shapeVersion);
  for (unsigned i = 0; i < count && in.ok(); ++i) fills.push_back(readFillStyle(in, shapeVersion));
  return fills;
}

LineStyle readLineStyle(ByteReader& in, uint8_t shapeVersion) {
  LineStyle l;
  l.width = in.u16();
  if (shapeVersion < 4) {
    l.color = readColor(in, shapeVersion);
    return l;
  }
  // From here version 4 packs 16 bits of caps, join and flags, which brings the reader back to a
  // byte boundary for the values that follow.
  l.startCap = static_cast<uint8_t>(in.ubits(2));
  l.join = static_cast<uint8_t>(in.ubits(2));
  bool hasFill = in.ubits(1);
  l.noHScale = in.ubits(1);
  l.noVScale = in.ubits(1);
  l.pixelHinting = in.ubits(1);
  in.ubits(5);
  l.noClose = in.ubits(1);
  l.endCap = static_cast<uint8_t>(in.ubits(2));
  // The miter limit is present only for join value 2, as 8.8 fixed point.
  if (l.join == 2) l.miterLimit = in.u16() / 256.0;
  if (hasFill) l.fill = readFillStyle(in, shapeVersion);
  else l.color = readRgba(in);
  return l;
}

std::vector<LineStyle> readLineStyles(ByteReader& in, uint8_t shapeVersion) {
  std::vector<LineStyle> lines;
  unsigned count = readStyleCount(in, shapeVersion);
  for (unsigned i = 0; i < count && in.ok(); ++i) lines.push_back(readLineStyle(in, shapeVersion));
  return lines;
}

}  // namespace

// Reads the two index widths and then records until the end marker or a failed read. shapeVersion
// is needed only for style tables embedded in the stream. The caller has to check the reader,
// since a cut-off stream still returns the records before the break.
std::vector<ShapeRecord> readShapeRecords(ByteReader& in, uint8_t shapeVersion) {
  std::vector<ShapeRecord> records;
  in.alignToByte();
  unsigned fillBits = in.ubits(4);
  unsigned lineBits = in.ubits(4);
  while (in.ok()) {
    ShapeRecord r;
    if (in.ubits(1)) {
      bool straight = in.ubits(1);
      // Widths are stored minus 2, so the four bits cover 2 to 17.
      unsigned bits = in.ubits(4) + 2;
      if (straight) {
        r.kind = ShapeRecord::Kind::StraightEdge;
        // A first bit of 1 means both deltas follow. Otherwise one more bit picks a vertical line
        // (1, only dy) or a horizontal one (0, only dx), and the other delta keeps its default.
        if (in.ubits(1)) {
          r.dx = in.sbits(bits);
          r.dy = in.sbits(bits);
        } else if (in.ubits(1)) {
          r.dy = in.sbits(bits);
        } else {
          r.dx = in.sbits(bits);
        }
      } else {
        r.kind = ShapeRecord::Kind::CurvedEdge;
        r.dx = in.sbits(bits);
        r.dy = in.sbits(bits);
        r.anchorDx = in.sbits(bits);
        r.anchorDy = in.sbits(bits);
      }
    } else {
      unsigned flags = in.ubits(5);
      // A non-edge record without flags is the end marker, not an empty style change.
      if (flags == 0) break;  // end of shape
      if (flags & 0x01) {
        unsigned bits = in.ubits(5);
        r.moveX = in.sbits(bits);
        r.moveY = in.sbits(bits);
      }
      // The indices in this record use the widths in force before it, even when the same record
      // brings new styles.
      if (flags & 0x02) r.fillStyle0 = in.ubits(fillBits);
      if (flags & 0x04) r.fillStyle1 = in.ubits(fillBits);
      if (flags & 0x08) r.lineStyle = in.ubits(lineBits);
      if (flags & 0x10) {
        r.hasNewStyles = true;
        r.newFillStyles = readFillStyles(in, shapeVersion);
        r.newLineStyles = readLineStyles(in, shapeVersion);
        // The new tables come with their own index widths, which hold for all later records until
        // the next replacement.
        fillBits = in.ubits(4);
        lineBits = in.ubits(4);
      }
    }
    // Drops a record that was cut off while being read.
    if (in.ok()) records.push_back(std::move(r));
  }
  in.alignToByte();
  return records;
}

// Takes the version from the tag code, since the body does not contain it. shape is reset first,
// so nothing from an earlier use remains, but after a failure it may be partly filled.
bool readDefineShape(const Tag& tag, DefineShape& shape, std::string& error) {
  shape = DefineShape{};
  switch (tag.kind()) {
    case TagCode::DefineShape: shape.version = 1; break;
    case TagCode::DefineShape2: shape.version = 2; break;
    case TagCode::DefineShape3: shape.version = 3; break;
    case TagCode::DefineShape4: shape.version = 4; break;
    default: error = malformedTagMessage(tag, "unexpected tag kind"); return false;
  }
  ByteReader in(tag.body);
  shape.id = in.u16();
  shape.bounds = readRect(in);
  // Only DefineShape4 has a second rectangle and a flag byte between the bounds and the styles.
  if (shape.version == 4) {
    shape.edgeBounds = readRect(in);
    uint8_t flags = in.u8();
    shape.usesFillWindingRule = flags & 0x04;
    shape.usesNonScalingStrokes = flags & 0x02;
    shape.usesScalingStrokes = flags & 0x01;
  }
  shape.shape.fillStyles = readFillStyles(in, shape.version);
  shape.shape.lineStyles = readLineStyles(in, shape.version);
  shape.shape.records = readShapeRecords(in, shape.version);
  if (!in.ok()) {
    error = malformedTagMessage(tag, "shape data cut short or invalid");
    return false;
  }
  return true;
}

namespace {

// Start and end share the modes and the record count, while the records alternate: start ratio and
// colour, then end ratio and colour. Both gradients therefore always have equally many records.
void readMorphGradient(ByteReader& in, Gradient& start, Gradient& end, bool focal) {
  uint8_t head = in.u8();
  start.spreadMode = end.spreadMode = head >> 6;
  start.interpolationMode = end.interpolationMode = (head >> 4) & 3;
  unsigned count = head & 0x0f;
  for (unsigned i = 0; i < count && in.ok(); ++i) {
    GradientRecord a, b;
    a.ratio = in.u8();
    a.color = readRgba(in);
    b.ratio = in.u8();
    b.color = readRgba(in);
    start.records.push_back(a);
    end.records.push_back(b);
  }
  if (focal) {
    start.focalPoint = in.s16() / 256.0;
    end.focalPoint = in.s16() / 256.0;
  }
}

MorphFillStyle readMorphFillStyle(ByteReader& in) {
  MorphFillStyle m;
  // One type byte, like the single bitmap id below, serves both ends; only colours, matrices and
  // gradient values come in pairs.
  m.start.type = m.end.type = in.u8();
  if (m.start.type == FillStyle::kSolid) {
    m.start.color = readRgba(in);
    m.end.color = readRgba(in);
  } else if (m.start.isGradient()) {
    m.start.matrix = readMatrix(in);
    m.end.matrix = readMatrix(in);
    readMorphGradient(in, m.start.gradient, m.end.gradient, m.start.type == FillStyle::kFocalRadialGradient);
  } else if (m.start.isBitmap()) {
    m.start.bitmapId = m.end.bitmapId = in.u16();
    m.start.matrix = readMatrix(in);
    m.end.matrix = readMatrix(in);
  } else {
    in.fail();
  }
  return m;
}

}  // namespace

// Reads the paired bounds and styles and then two separate edge streams. The style tables always
// use RGBA colours, whichever of the two versions the tag has.
bool readDefineMorphShape(const Tag& tag, DefineMorphShape& morph, std::string& error) {
  morph = DefineMorphShape{};
  if (tag.kind() == TagCode::DefineMorphShape) {
    morph.version = 1;
  } else if (tag.kind() == TagCode::DefineMorphShape2) {
    morph.version = 2;
  } else {
    error = malformedTagMessage(tag, "unexpected tag kind");
    return false;
  }
  ByteReader in(tag.body);
  morph.id = in.u16();
  morph.startBounds = readRect(in);
  morph.endBounds = readRect(in);
  if (morph.version == 2) {
    morph.startEdgeBounds = readRect(in);
    morph.endEdgeBounds = readRect(in);
    uint8_t flags = in.u8();
    morph.usesNonScalingStrokes = flags & 0x02;
    morph.usesScalingStrokes = flags & 0x01;
  }
  uint32_t endEdgesOffset = in.u32();
  // The stored offset counts from the byte after the offset field, so this position has to be
  // taken before the styles are read.
  size_t afterOffset = in.position();
  // Version 2 is passed for both kinds of morph tag so that 0xff is understood as the start of a
  // 16-bit count.
  unsigned fills = readStyleCount(in, 2);
  for (unsigned i = 0; i < fills && in.ok(); ++i) morph.fillStyles.push_back(readMorphFillStyle(in));
  unsigned lines = readStyleCount(in, 2);
  for (unsigned i = 0; i < lines && in.ok(); ++i) {
    MorphLineStyle m;
    m.start.width = in.u16();
    m.end.width = in.u16();
    if (morph.version == 1) {
      m.start.color = readRgba(in);
      m.end.color = readRgba(in);
    } else {
      m.start.startCap = static_cast<uint8_t>(in.ubits(2));
      m.start.join = static_cast<uint8_t>(in.ubits(2));
      bool hasFill = in.ubits(1);
      m.start.noHScale = in.ubits(1);
      m.start.noVScale = in.ubits(1);
      m.start.pixelHinting = in.ubits(1);
      in.ubits(5);
      m.start.noClose = in.ubits(1);
      m.start.endCap = static_cast<uint8_t>(in.ubits(2));
      if (m.start.join == 2) m.start.miterLimit = in.u16() / 256.0;
      if (hasFill) {
        MorphFillStyle f = readMorphFillStyle(in);
        m.start.fill = f.start;
        m.end.fill = f.end;
      } else {
        m.start.color = readRgba(in);
        m.end.color = readRgba(in);
      }
      auto color = m.end.color;
      auto fill = m.end.fill;
      auto width = m.end.width;
      // Caps, join, flags and miter limit are stored once for both ends. Copying start as a whole
      // would overwrite the end's own colour, fill and width, so these are saved above and put
      // back below.
      m.end = m.start;
      m.end.color = color, m.end.fill = fill, m.end.width = width;
    }
    morph.lineStyles.push_back(m);
  }
  // Version 3 selects RGBA for any style table inside the edge streams.
  morph.startEdges = readShapeRecords(in, 3);
  // The order of the tests matters: a sound reader means afterOffset lies within the body, so the
  // subtraction does not wrap. With a 200-byte body and afterOffset 40, offsets up to 160 pass.
  if (!in.ok() || endEdgesOffset > tag.body.size() - afterOffset) {
    error = malformedTagMessage(tag, "morph shape data cut short or invalid");
    return false;
  }
  // The end edges are found through the offset, not by reading on from the start edges, and have
  // their own index widths at the front.
  ByteReader endIn(std::span<const uint8_t>(tag.body).subspan(afterOffset + endEdgesOffset));
  morph.endEdges = readShapeRecords(endIn, 3);
  if (!endIn.ok()) {
    error = malformedTagMessage(tag, "morph end shape cut short");
    return false;
  }
  return true;
}

namespace {

void writeColor(ByteWriter& out, const Rgba& c, uint8_t version) {
  version >= 3 ? writeRgba(out, c) : writeRgb(out, c);
}

void writeFillStyle(ByteWriter& out, const FillStyle& f, uint8_t version) {
  out.u8(f.type);
  if (f.type == FillStyle::kSolid) {
    writeColor(out, f.color, version);
  } else if (f.isGradient()) {
    writeMatrix(out, f.matrix);
    // The count has only four bits, so it stops at 15; the loop below uses the same limit, which
    // keeps count and records in step.
    out.u8(static_cast<uint8_t>(f.gradient.spreadMode << 6 | f.gradient.interpolationMode << 4 |
                                std::min<size_t>(f.gradient.records.size(), 15)));
    for (size_t i = 0; i < f.gradient.records.size() && i < 15; ++i) {
      out.u8(f.gradient.records[i].ratio);
      writeColor(out, f.gradient.records[i].color, version);
    }
    if (f.type == FillStyle::kFocalRadialGradient)
      out.s16(static_cast<int16_t>(std::lround(f.gradient.focalPoint * 256)));
  } else {
    out.u16(f.bitmapId);
    writeMatrix(out, f.matrix);
  }
}

void writeStyleCount(ByteWriter& out, size_t count) {
  // 0xff is the marker for the long form, so 254 is the largest one-byte count; 300 is written as
  // 0xff followed by 300 in 16 bits.
  if (count < 0xff) {
    out.u8(static_cast<uint8_t>(count));
  } else {
    out.u8(0xff);
    out.u16(static_cast<uint16_t>(count));
  }
}

// Line styles are written as width and colour only, the layout readLineStyle expects below version
// 4.
void writeStyles(ByteWriter& out, const std::vector<FillStyle>& fills, const std::vector<LineStyle>& lines,
                 uint8_t version) {
  writeStyleCount(out, fills.size());
  for (const FillStyle& f : fills) writeFillStyle(out, f, version);
  writeStyleCount(out, lines.size());
  for (const LineStyle& l : lines) {
    out.u16(l.width);
    writeColor(out, l.color, version);
  }
}

}  // namespace

Tag makeDefineShape(const DefineShape& shape) {
  // Version 4 input is written as version 3: its edge bounds, flags and extra line style values do
  // not go into the tag. Version 0 is raised to 1.
  uint8_t version = std::clamp<uint8_t>(shape.version, 1, 3);
  ByteWriter out;
  out.u16(shape.id);
  writeRect(out, shape.bounds);
  writeStyles(out, shape.shape.fillStyles, shape.shape.lineStyles, version);
  // Index 0 stands for no style, so the highest index equals the table size: five fills need
  // indices up to 5 and therefore 3 bits.
  unsigned fillBits = ByteWriter::unsignedBits(static_cast<uint32_t>(shape.shape.fillStyles.size()));
  unsigned lineBits = ByteWriter::unsignedBits(static_cast<uint32_t>(shape.shape.lineStyles.size()));
  out.ubits(fillBits, 4);
  out.ubits(lineBits, 4);
  for (const ShapeRecord& r : shape.shape.records) {
    switch (r.kind) {
      case ShapeRecord::Kind::StyleChange: {
        out.ubits(0, 1);
        bool move = r.moveX || r.moveY;
        // The five flags go out from the highest bit to the lowest, matching masks 0x10 down to
        // 0x01 in readShapeRecords.
        out.ubits(r.hasNewStyles, 1);
        out.ubits(r.lineStyle.has_value(), 1);
        out.ubits(r.fillStyle1.has_value(), 1);
        out.ubits(r.fillStyle0.has_value(), 1);
        out.ubits(move, 1);
        if (move) {
          // A move always stores both coordinates, so one that is not set is written as 0.
          int32_t x = r.moveX.value_or(0), y = r.moveY.value_or(0);
          unsigned bits = std::max(ByteWriter::signedBits(x), ByteWriter::signedBits(y));
          out.ubits(bits, 5);
          out.sbits(x, bits);
          out.sbits(y, bits);
        }
        if (r.fillStyle0) out.ubits(*r.fillStyle0, fillBits);
        if (r.fillStyle1) out.ubits(*r.fillStyle1, fillBits);
        if (r.lineStyle) out.ubits(*r.lineStyle, lineBits);
        if (r.hasNewStyles) {
          writeStyles(out, r.newFillStyles, r.newLineStyles, version);
          // Widths change only after this record's own indices are out. Doing it earlier would
          // make the reader take the wrong number of bits.
          fillBits = ByteWriter::unsignedBits(static_cast<uint32_t>(r.newFillStyles.size()));
          lineBits = ByteWriter::unsignedBits(static_cast<uint32_t>(r.newLineStyles.size()));
          out.ubits(fillBits, 4);
          out.ubits(lineBits, 4);
        }
        break;
      }
      case ShapeRecord::Kind::StraightEdge: {
        // At least 2 bits, because the stored value is the width minus 2: a dx of 5 needs 4 bits
        // with its sign and is stored as 2.
        unsigned bits = std::max({2u, ByteWriter::signedBits(r.dx), ByteWriter::signedBits(r.dy)});
        out.ubits(1, 1);
        out.ubits(1, 1);
        out.ubits(bits - 2, 4);
        if (r.dx && r.dy) {
          out.ubits(1, 1);
          out.sbits(r.dx, bits);
          out.sbits(r.dy, bits);
        } else {
          out.ubits(0, 1);
          // The bit is 1 for a vertical line. An edge with both deltas zero also goes this way, as
          // a vertical line of length 0.
          out.ubits(r.dx == 0, 1);
          out.sbits(r.dx == 0 ? r.dy : r.dx, bits);
        }
        break;
      }
      case ShapeRecord::Kind::CurvedEdge: {
        // All four deltas share one width field, so the widest sets it.
        unsigned bits = std::max({2u, ByteWriter::signedBits(r.dx), ByteWriter::signedBits(r.dy),
                                  ByteWriter::signedBits(r.anchorDx), ByteWriter::signedBits(r.anchorDy)});
        out.ubits(1, 1);
        out.ubits(0, 1);
        out.ubits(bits - 2, 4);
        out.sbits(r.dx, bits);
        out.sbits(r.dy, bits);
        out.sbits(r.anchorDx, bits);
        out.sbits(r.anchorDy, bits);
        break;
      }
    }
  }
  // One zero type bit and five zero flags, which readShapeRecords takes as the end marker.
  out.ubits(0, 6);  // end of shape
  out.align();
  Tag tag;
  // The code must agree with the version used for the colours above, since readDefineShape derives
  // the colour format from it.
  tag.code = static_cast<uint16_t>(version == 1   ? TagCode::DefineShape
                                   : version == 2 ? TagCode::DefineShape2
                                                  : TagCode::DefineShape3);
  tag.body = out.take();
  return tag;
}

}  // namespace nlx::swf
