// A window region from a shape bitmap: every run of non-black pixels of a row becomes
// one rectangle. Regions are built in batches of at most 2,000 rectangles.
#pragma once
#include <windows.h>

namespace nlx::forms {

inline constexpr int kRegionBatchRectangles = 2000;
inline constexpr int kRegionGrowthRectangles = 100;

// The region of the bitmap's non-black pixels, moved by (dx, dy); null without a bitmap
// or when GDI cannot give the pixels. An all-black bitmap gives an empty region.
HRGN bitmapToRegion(HBITMAP bitmap, int dx, int dy);

}  // namespace nlx::forms
