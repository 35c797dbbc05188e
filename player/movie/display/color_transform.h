// A colour transform as a clip holds it and as the display snapshot hands it on: each
// channel becomes channel * multiplier + offset (offsets in 0..255 units), clamped.
#pragma once

namespace nlx::movie {

struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
  bool operator==(const ColorTransform&) const = default;
  // This transform applied first, then `outer` (a parent's).
  ColorTransform then(const ColorTransform& outer) const {
    return ColorTransform{redMultiplier * outer.redMultiplier,
                          greenMultiplier * outer.greenMultiplier,
                          blueMultiplier * outer.blueMultiplier,
                          alphaMultiplier * outer.alphaMultiplier,
                          redOffset * outer.redMultiplier + outer.redOffset,
                          greenOffset * outer.greenMultiplier + outer.greenOffset,
                          blueOffset * outer.blueMultiplier + outer.blueOffset,
                          alphaOffset * outer.alphaMultiplier + outer.alphaOffset};
  }
  bool identity() const { return *this == ColorTransform{}; }
};

}  // namespace nlx::movie
