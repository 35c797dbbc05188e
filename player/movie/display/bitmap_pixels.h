// A BitmapData's pixels as a renderer is handed them, shared while they do not change.
#pragma once
#include <cstdint>
#include <vector>

namespace nlx::movie {

// Premultiplied ARGB, rows top down, one bitmap pixel a movie pixel where shown as is.
struct BitmapPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  bool smoothing = false;
};

}  // namespace nlx::movie
