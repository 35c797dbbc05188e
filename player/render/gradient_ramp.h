// The colours along a gradient: its stops spread over 256 steps, mixed linearly between
// neighbouring stops, and where a position past the ends lands under the spread mode.
#pragma once
#include <array>
#include <cstdint>

#include "nlx/swf/shape_tags.h"

namespace nlx::render {

// 256 premultiplied ARGB colours, step i at ratio i: the first stop's colour up to its
// ratio, the last stop's from its ratio on.
std::array<uint32_t, 256> gradientRamp(const swf::Gradient& gradient);

// A gradient position (0..1 between the ends) after the spread mode: 0 pads, 1 reflects,
// 2 repeats. Non-finite positions land on the end.
double spreadPosition(double t, uint8_t spreadMode);

}  // namespace nlx::render
