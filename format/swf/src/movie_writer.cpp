/*
 * Writes the basic SWF structures, tags and complete movie files. The rectangle, matrix and colour
 * transform are bit-packed: a width field comes first, then values of that width, with alignment
 * to whole bytes before and after. writeMovie builds the uncompressed body in memory through
 * writeTagList, because the file header in front needs its total length, and then appends it plain
 * or compressed with zlib.
 */
#include "nlx/swf/movie_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace nlx::swf {

void writeRect(ByteWriter& out, const Rect& r) {
  // One width serves all four values, so the widest decides: 11000 needs 14 bits plus a sign bit,
  // so the others also take 15.
  unsigned bits = std::max({ByteWriter::signedBits(r.xMin), ByteWriter::signedBits(r.xMax),
                            ByteWriter::signedBits(r.yMin), ByteWriter::signedBits(r.yMax)});
  out.align();
  out.ubits(bits, 5);
  out.sbits(r.xMin, bits);
  out.sbits(r.xMax, bits);
  out.sbits(r.yMin, bits);
  out.sbits(r.yMax, bits);
  out.align();
}

void writeRgb(ByteWriter& out, const Rgba& c) {
  out.u8(c.r);
  out.u8(c.g);
  out.u8(c.b);
}

void writeRgba(ByteWriter& out, const Rgba& c) {
  writeRgb(out, c);
  out.u8(c.a);
}

namespace {

// Converts to 16.16 fixed point with rounding: 1.5 becomes 98304.
int32_t toFixed(double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); }

}  // namespace

void writeMatrix(ByteWriter& out, const Matrix& m) {
  out.align();
  // A scale of 1 on both axes costs a single 0 bit. Once either differs, both are written.
  bool hasScale = m.scaleX != 1 || m.scaleY != 1;
  out.ubits(hasScale, 1);
  if (hasScale) {
    int32_t sx = toFixed(m.scaleX), sy = toFixed(m.scaleY);
    unsigned bits = std::max(ByteWriter::signedBits(sx), ByteWriter::signedBits(sy));
    out.ubits(bits, 5);
    out.sbits(sx, bits);
    out.sbits(sy, bits);
  }
  bool hasRotate = m.rotateSkew0 != 0 || m.rotateSkew1 != 0;
  out.ubits(hasRotate, 1);
  if (hasRotate) {
    int32_t r0 = toFixed(m.rotateSkew0), r1 = toFixed(m.rotateSkew1);
    unsigned bits = std::max(ByteWriter::signedBits(r0), ByteWriter::signedBits(r1));
    out.ubits(bits, 5);
    out.sbits(r0, bits);
    out.sbits(r1, bits);
  }
  unsigned bits = (m.translateX || m.translateY)
                      ? std::max(ByteWriter::signedBits(m.translateX), ByteWriter::signedBits(m.translateY))
                      : 0;
  out.ubits(bits, 5);
  out.sbits(m.translateX, bits);
  out.sbits(m.translateY, bits);
  out.align();
}

// Multipliers are in 1/256 units, so 256 means unchanged and a group with no effect is left out.
// Without withAlpha the alpha values neither trigger a group nor widen it.
void writeColorTransform(ByteWriter& out, const ColorTransform& c, bool withAlpha) {
  bool hasMultiply =
      c.redMultiply != 256 || c.greenMultiply != 256 || c.blueMultiply != 256 || (withAlpha && c.alphaMultiply != 256);
  bool hasAdd = c.redAdd || c.greenAdd || c.blueAdd || (withAlpha && c.alphaAdd);
  unsigned bits = 1;
  auto widen = [&](int16_t v) { bits = std::max(bits, ByteWriter::signedBits(v)); };
  if (hasMultiply) {
    widen(c.redMultiply), widen(c.greenMultiply), widen(c.blueMultiply);
    if (withAlpha) widen(c.alphaMultiply);
  }
  if (hasAdd) {
    widen(c.redAdd), widen(c.greenAdd), widen(c.blueAdd);
    if (withAlpha) widen(c.alphaAdd);
  }
  out.align();
  // The add flag precedes the multiply flag, yet the multiply values precede the add values below.
  out.ubits(hasAdd, 1);
  out.ubits(hasMultiply, 1);
  out.ubits(bits, 4);
  if (hasMultiply) {
    out.sbits(c.redMultiply, bits), out.sbits(c.greenMultiply, bits), out.sbits(c.blueMultiply, bits);
    if (withAlpha) out.sbits(c.alphaMultiply, bits);
  }
  if (hasAdd) {
    out.sbits(c.redAdd, bits), out.sbits(c.greenAdd, bits), out.sbits(c.blueAdd, bits);
    if (withAlpha) out.sbits(c.alphaAdd, bits);
  }
  out.align();
}

void writeTag(ByteWriter& out, const Tag& tag) {
  size_t length = tag.body.size();
  // 0x3f in the length bits marks the long form, so a body of 62 bytes is the largest for the
  // short form and 63 already takes the extra 32-bit length.
  if (length < 0x3f) {
    out.u16(static_cast<uint16_t>(tag.code << 6 | length));
  } else {
    out.u16(static_cast<uint16_t>(tag.code << 6 | 0x3f));
    out.u32(static_cast<uint32_t>(length));
  }
  out.bytes(tag.body);
}

void writeTagList(ByteWriter& out, const std::vector<Tag>& tags) {
  for (const Tag& tag : tags) writeTag(out, tag);
  // Code 0 with length 0 is the End tag that readTagList stops at.
  out.u16(0);
}

bool writeMovie(const Header& header, const std::vector<Tag>& tags, std::vector<uint8_t>& file, std::string& error) {
  ByteWriter body;
  writeRect(body, header.frameRect);
  body.u16(header.frameRate88);
  body.u16(header.frameCount);
  writeTagList(body, tags);
  std::vector<uint8_t> content = body.take();
  // Leaves room for the 8 header bytes, so the sum below still fits in 32 bits.
  if (content.size() > 0xffffffffu - 8) {
    error = "movie is larger than 4 GiB";
    return false;
  }
  uint32_t fileLength = static_cast<uint32_t>(content.size() + 8);
  file.clear();
  file.push_back(header.compressed ? 'C' : 'F');
  file.push_back('W');
  file.push_back('S');
  file.push_back(header.version);
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(fileLength >> (8 * i)));
  if (!header.compressed) {
    file.insert(file.end(), content.begin(), content.end());
    return true;
  }
  // The worst-case size for the buffer; compress2 replaces it with the real size, and only that
  // many bytes are copied into the file.
  uLongf packedSize = compressBound(static_cast<uLong>(content.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, content.data(), static_cast<uLong>(content.size()), 9) != Z_OK) {
    error = "zlib could not compress the movie";
    return false;
  }
  file.insert(file.end(), packed.begin(), packed.begin() + packedSize);
  return true;
}

}  // namespace nlx::swf
