#include "render/blend_modes.h"

#include <algorithm>
#include <cmath>

namespace nlx::render {

namespace {

struct Channels {
  double c[3];  // red, green, blue, premultiplied, 0..1
  double a;
};

Channels unpack(uint32_t p) {
  return Channels{{((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0}, (p >> 24) / 255.0};
}

uint32_t pack(const Channels& v) {
  auto byte = [](double x) { return static_cast<uint32_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
  uint32_t a = byte(v.a);
  // Premultiplied colour never exceeds its alpha.
  auto colour = [&](double x) { return std::min(byte(x), a); };
  return a << 24 | colour(v.c[0]) << 16 | colour(v.c[1]) << 8 | colour(v.c[2]);
}

// The separable modes' mixing function on straight colours.
double mix(BlendMode mode, double s, double d) {
  switch (mode) {
    case BlendMode::Multiply: return s * d;
    case BlendMode::Screen: return s + d - s * d;
    case BlendMode::Lighten: return std::max(s, d);
    case BlendMode::Darken: return std::min(s, d);
    case BlendMode::Difference: return std::fabs(s - d);
    case BlendMode::Overlay: return d <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    case BlendMode::HardLight: return s <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    default: return s;
  }
}

}  // namespace

BlendMode blendModeOf(uint8_t number) {
  return number >= 2 && number <= static_cast<uint8_t>(BlendMode::HardLight) ? static_cast<BlendMode>(number)
                                                                             : BlendMode::Normal;
}

uint32_t blendPixel(uint32_t source, uint32_t destination, BlendMode mode) {
  if (!source) return destination;  // only where the layer drew does it change anything
  Channels s = unpack(source), d = unpack(destination), out{};
  out.a = s.a + d.a - s.a * d.a;
  switch (mode) {
    case BlendMode::Normal:
    case BlendMode::Layer:
      for (int i = 0; i < 3; ++i) out.c[i] = s.c[i] + d.c[i] * (1 - s.a);
      break;
    case BlendMode::Add:
      for (int i = 0; i < 3; ++i) out.c[i] = std::min(1.0, s.c[i] + d.c[i]);
      out.a = std::min(1.0, s.a + d.a);
      break;
    case BlendMode::Subtract:
      for (int i = 0; i < 3; ++i) out.c[i] = std::max(0.0, d.c[i] - s.c[i]);
      break;
    case BlendMode::Invert:
      for (int i = 0; i < 3; ++i) out.c[i] = (d.a - d.c[i]) * s.a + d.c[i] * (1 - s.a);
      out.a = d.a;
      break;
    case BlendMode::Alpha:
      for (int i = 0; i < 3; ++i) out.c[i] = d.c[i] * s.a;
      out.a = d.a * s.a;
      break;
    case BlendMode::Erase:
      for (int i = 0; i < 3; ++i) out.c[i] = d.c[i] * (1 - s.a);
      out.a = d.a * (1 - s.a);
      break;
    default:
      // Where both are there the mode mixes their straight colours; elsewhere the one
      // that is there shows.
      for (int i = 0; i < 3; ++i) {
        double sc = s.a > 0 ? s.c[i] / s.a : 0, dc = d.a > 0 ? d.c[i] / d.a : 0;
        out.c[i] = s.c[i] * (1 - d.a) + d.c[i] * (1 - s.a) + s.a * d.a * mix(mode, sc, dc);
      }
      break;
  }
  return pack(out);
}

void compositeLayer(PixelPlane target, const uint32_t* layer, BlendMode mode, const movie::ColorTransform& color) {
  bool plain = color.identity();
  for (int row = target.top; row < target.bottom; ++row) {
    const uint32_t* from = layer + static_cast<size_t>(row) * target.width;
    uint32_t* to = target.pixels + static_cast<size_t>(row) * target.width;
    for (int col = target.left; col < target.right; ++col) {
      uint32_t s = plain ? from[col] : transformPixel(from[col], color);
      to[col] = blendPixel(s, to[col], mode);
    }
  }
}

}  // namespace nlx::render
