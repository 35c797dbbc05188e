// The colour transform of a placed object as the player keeps it: per channel a
// multiplier in 8.8 fixed point and an offset, both 16-bit and wrapping as they are
// combined. Clips, the display snapshot and the renderer all use this one form.
#pragma once
#include <cmath>
#include <cstdint>

namespace nlx::movie {

struct ColorXform {
  int16_t rMul = 256, gMul = 256, bMul = 256, aMul = 256;
  int16_t rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;

  bool operator==(const ColorXform&) const = default;
  bool isIdentity() const { return *this == ColorXform{}; }

  // `outer` applied after this one (a parent's transform over its child's).
  ColorXform then(const ColorXform& outer) const {
    ColorXform r;
    auto mul = [](int16_t a, int16_t b) { return static_cast<int16_t>((int32_t{a} * b) >> 8); };
    auto add = [](int16_t inner, int16_t mulOuter, int16_t addOuter) {
      return static_cast<int16_t>(addOuter + ((int32_t{inner} * mulOuter) >> 8));
    };
    r.rMul = mul(rMul, outer.rMul); r.gMul = mul(gMul, outer.gMul);
    r.bMul = mul(bMul, outer.bMul); r.aMul = mul(aMul, outer.aMul);
    r.rAdd = add(rAdd, outer.rMul, outer.rAdd); r.gAdd = add(gAdd, outer.gMul, outer.gAdd);
    r.bAdd = add(bAdd, outer.bMul, outer.bAdd); r.aAdd = add(aAdd, outer.aMul, outer.aAdd);
    return r;
  }

  // 16-bit fixed-point forms of script numbers (out-of-range values wrap, NaN is 0).
  static int16_t fixedMul(double m) { return wrap16(m * 256); }
  static int16_t wrap16(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(static_cast<int64_t>(std::trunc(std::fmod(v, 65536.0))));
  }
};

}  // namespace nlx::movie
