/*
 * Decodes the small SWF records that tags share: rectangles, colours, matrices and colour
 * transforms. The bit-packed ones align to a byte before and after, so callers can mix them with
 * whole-byte reads.
 */
#include "nlx/swf/types.h"

namespace nlx::swf {

Rect readRect(ByteReader& in) {
  in.alignToByte();
  // One width serves all four values: at 11 bits the record takes 5 + 44 = 49 bits, padded to 7
  // bytes.
  unsigned bits = in.ubits(5);
  Rect r;
  r.xMin = in.sbits(bits);
  r.xMax = in.sbits(bits);
  r.yMin = in.sbits(bits);
  r.yMax = in.sbits(bits);
  in.alignToByte();
  return r;
}

Rgba readRgb(ByteReader& in) {
  Rgba c;
  c.r = in.u8();
  c.g = in.u8();
  c.b = in.u8();
  return c;
}

Rgba readRgba(ByteReader& in) {
  Rgba c = readRgb(in);
  c.a = in.u8();
  return c;
}

Rgba readArgb(ByteReader& in) {
  Rgba c;
  c.a = in.u8();
  c.r = in.u8();
  c.g = in.u8();
  c.b = in.u8();
  return c;
}

Matrix readMatrix(ByteReader& in) {
  in.alignToByte();
  Matrix m;
  // Scale and rotation are optional, each behind its own bit and with its own width. An absent
  // pair keeps Matrix's defaults; the translation is always stored.
  if (in.ubits(1)) {
    unsigned bits = in.ubits(5);
    m.scaleX = in.fixedBits(bits);
    m.scaleY = in.fixedBits(bits);
  }
  if (in.ubits(1)) {
    unsigned bits = in.ubits(5);
    m.rotateSkew0 = in.fixedBits(bits);
    m.rotateSkew1 = in.fixedBits(bits);
  }
  unsigned bits = in.ubits(5);
  m.translateX = in.sbits(bits);
  m.translateY = in.sbits(bits);
  in.alignToByte();
  return m;
}

ColorTransform readColorTransform(ByteReader& in, bool withAlpha) {
  in.alignToByte();
  ColorTransform cx;
  // The add flag comes first, yet the multiply values precede the add values.
  bool hasAdd = in.ubits(1);
  bool hasMultiply = in.ubits(1);
  unsigned bits = in.ubits(4);
  if (hasMultiply) {
    // A four-bit width allows at most 15 bits, so the narrowing loses nothing.
    cx.redMultiply = static_cast<int16_t>(in.sbits(bits));
    cx.greenMultiply = static_cast<int16_t>(in.sbits(bits));
    cx.blueMultiply = static_cast<int16_t>(in.sbits(bits));
    if (withAlpha) cx.alphaMultiply = static_cast<int16_t>(in.sbits(bits));
  }
  if (hasAdd) {
    cx.redAdd = static_cast<int16_t>(in.sbits(bits));
    cx.greenAdd = static_cast<int16_t>(in.sbits(bits));
    cx.blueAdd = static_cast<int16_t>(in.sbits(bits));
    if (withAlpha) cx.alphaAdd = static_cast<int16_t>(in.sbits(bits));
  }
  in.alignToByte();
  return cx;
}

}  // namespace nlx::swf
