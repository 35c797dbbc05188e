// Bitmap fills computed pixel by pixel: each covered pixel is taken back into the
// bitmap through the fill's matrix and coloured by the bitmap pixel there (or a blend of
// the four nearest when smoothed); repeating fills tile, clipped ones stretch their edge
// pixels outwards, as the reference shows them.
#pragma once
#include <cstdint>

#include "nlx/swf/types.h"
#include "render/gradient_fill.h"

namespace nlx::render {

struct BitmapSource {
  const uint32_t* pixels = nullptr;  // premultiplied ARGB, rows top down
  int width = 0, height = 0;
};

// Blends the bitmap over `pixels` (premultiplied BGRA, w x h) where `coverage` says the
// fill's region lies. `fillMatrix` takes bitmap pixels to shape twips, `toPixels` twips
// to the pixels drawn.
void fillBitmap(uint32_t* pixels, int w, int h, const uint8_t* coverage, const BitmapSource& bitmap,
                const swf::Matrix& fillMatrix, const PixelMatrix& toPixels, bool repeat, bool smooth);

}  // namespace nlx::render
