// Filled regions turned into per-pixel coverage by our own scan conversion, so edges are
// antialiased the same on every GDI+ build: each pixel row is cut by sub-scanlines, and
// each sub-scanline's spans inside the region add their exact horizontal overlap. At
// one sub-scanline the region is sampled at pixel centres instead, without antialiasing.
#pragma once
#include <cstdint>
#include <vector>

#include "render/gradient_fill.h"
#include "render/shape_path.h"

namespace nlx::render {

// One byte a pixel (0..255) for the region the figures enclose (closed contours in
// twips, placed by `toPixels`) on a w x h plane. `nonZero` chooses the fill rule (else
// even-odd); `subScanlines` 1 samples pixel centres, more antialias.
std::vector<uint8_t> regionCoverage(const std::vector<PathFigure>& figures, const PixelMatrix& toPixels, int w, int h,
                                    bool nonZero, int subScanlines);

// Blends one premultiplied colour over `pixels` as far as `coverage` says.
void fillCoverage(uint32_t* pixels, size_t count, const uint8_t* coverage, uint32_t premultiplied);

}  // namespace nlx::render
