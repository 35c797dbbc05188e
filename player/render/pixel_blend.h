// Premultiplied BGRA pixel work the renderer does by hand: blending a drawn shape onto a
// frame through a colour transform, and cutting a layer down to a mask's coverage.
#pragma once
#include <cstdint>

#include "movie/display/color_transform.h"

namespace nlx::render {

// A block of premultiplied BGRA pixels, rows `width` apart; only pixels inside the clip
// rectangle (left, top inclusive; right, bottom exclusive) are written.
struct PixelPlane {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  PixelPlane() = default;
  PixelPlane(uint32_t* p, int w, int h) : pixels(p), width(w), height(h), right(w), bottom(h) {}
  bool clipped() const { return left > 0 || top > 0 || right < width || bottom < height; }
};

// Source-over blends `source` (w x h) onto `target` with its top-left at (x, y), each
// source pixel's colour put through `color` first. Pixels outside the target's clip
// rectangle are skipped.
void blendPixels(PixelPlane target, const uint32_t* source, int w, int h, int x, int y,
                 const movie::ColorTransform& color);

// One pixel through a colour transform: unpremultiplied, transformed, clamped,
// premultiplied again.
uint32_t transformPixel(uint32_t premultiplied, const movie::ColorTransform& color);

// Scales every pixel of `layer` by the alpha of the same pixel of `mask` (same size).
void applyMask(PixelPlane layer, const uint32_t* mask);

}  // namespace nlx::render
