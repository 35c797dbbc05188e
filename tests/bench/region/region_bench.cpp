// bitmapToRegion on a 1920 × 1080 shape with many runs per row, against one pass over the
// same pixels that only counts the runs: both timed side by side in this run.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "nlx/forms/shape_region.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kRounds = 5;

// A shape with irregular runs: stripes of varying width broken by a diagonal pattern,
// about 200 runs per row.
uint32_t pixelAt(int x, int y) {
  const bool stripe = ((x / (3 + (y % 7))) % 2) == 0;
  const bool hole = ((x + y) % 23) < 2;
  return stripe && !hole ? 0x00FFFFFF : 0;
}

// Counts the runs of non-black pixels, reading the bitmap's pixels the same way.
long countRuns(HBITMAP bitmap) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  long runs = 0;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t* row = &pixels[static_cast<size_t>(y) * kWidth];
    for (int x = 0; x < kWidth; ++x) {
      if ((row[x] & 0x00FFFFFF) == 0) continue;
      ++runs;
      while (x < kWidth && (row[x] & 0x00FFFFFF) != 0) ++x;
    }
  }
  return runs;
}

template <typename Work>
double bestMilliseconds(Work work) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms < best) best = ms;
  }
  return best;
}

}  // namespace

int main() {
  std::vector<uint32_t> image(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) image[static_cast<size_t>(kHeight - 1 - y) * kWidth + x] = pixelAt(x, y);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, image.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (bitmap == nullptr) {
    std::puts("could not make the shape bitmap");
    return 1;
  }

  long runs = 0;
  const double countMs = bestMilliseconds([&] { runs = countRuns(bitmap); });
  DWORD rectangles = 0;
  const double regionMs = bestMilliseconds([&] {
    HRGN region = nlx::forms::bitmapToRegion(bitmap, 0, 0);
    rectangles = GetRegionData(region, 0, nullptr);
    DeleteObject(region);
  });
  const double megapixels = kWidth * static_cast<double>(kHeight) / 1e6;
  std::printf("shape %dx%d, %ld runs (%.0f per row), best of %d\n", kWidth, kHeight, runs,
              runs / static_cast<double>(kHeight), kRounds);
  std::printf("bitmapToRegion   %8.1f ms  %7.1f ms/Mpx\n", regionMs, regionMs / megapixels);
  std::printf("count runs only  %8.1f ms  %7.1f ms/Mpx\n", countMs, countMs / megapixels);
  std::printf("ratio region / count: %.1f\n", regionMs / countMs);
  DeleteObject(bitmap);
  return rectangles > 0 ? 0 : 1;
}
