// Basic records shared by many tags: rectangles in twips, colours, matrices and colour
// transforms, with their readers.
#pragma once

#include <cstdint>

#include "nlx/swf/byte_reader.h"

namespace nlx::swf {

// Coordinates in twips (1/20 pixel).
struct Rect {
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool operator==(const Rect&) const = default;
};

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// The 2x3 placement matrix: x' = scaleX*x + rotateSkew1*y + translateX,
// y' = rotateSkew0*x + scaleY*y + translateY. Translation in twips.
struct Matrix {
  double scaleX = 1, scaleY = 1;
  double rotateSkew0 = 0, rotateSkew1 = 0;
  int32_t translateX = 0, translateY = 0;
  bool operator==(const Matrix&) const = default;
};

// Multiply terms are 8.8 fixed point (256 = 1.0); add terms are in colour units.
struct ColorTransform {
  int16_t redMultiply = 256, greenMultiply = 256, blueMultiply = 256, alphaMultiply = 256;
  int16_t redAdd = 0, greenAdd = 0, blueAdd = 0, alphaAdd = 0;
  bool operator==(const ColorTransform&) const = default;
};

Rect readRect(ByteReader& in);
Rgba readRgb(ByteReader& in);
Rgba readRgba(ByteReader& in);
Rgba readArgb(ByteReader& in);
Matrix readMatrix(ByteReader& in);
// CXFORM (no alpha terms) or CXFORMWITHALPHA.
ColorTransform readColorTransform(ByteReader& in, bool withAlpha);

}  // namespace nlx::swf
