// Compares a rendered picture with a reference one the way the reference tests count:
// each pixel's difference is the largest of its red, green and blue differences.
#pragma once
#include <array>
#include <cstdint>

#include "png_image.h"
#include "visual_case.h"

namespace nlx::render_tool {

struct Difference {
  // How many pixels differ by exactly each amount; pixels outside one of the two
  // pictures (sizes differ) count as 255.
  std::array<long, 256> byAmount{};
  long pixels = 0;
  bool sameSize = true;

  // Pixels that differ by more than `tolerance`.
  long above(int tolerance) const;
  int largest() const;
  bool meets(const ToleranceCheck& check) const { return sameSize && above(check.tolerance) <= check.maxOutliers; }
};

Difference compareImages(const Image& actual, const Image& expected);

// A picture for a person to look at: the reference faded to grey, each differing pixel
// in red as bright as its difference.
Image differenceImage(const Image& actual, const Image& expected);

}  // namespace nlx::render_tool
