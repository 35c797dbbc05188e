// Blend modes: how a clip drawn into a layer of its own mixes with what lies below it.
// Premultiplied BGRA, done by hand because GDI+ only knows source-over.
#pragma once
#include <cstdint>

#include "movie/display/color_transform.h"
#include "render/pixel_blend.h"

namespace nlx::render {

// The SWF numbering of blend modes (0 and 1 are both normal).
enum class BlendMode : uint8_t {
  Normal = 1,
  Layer,
  Multiply,
  Screen,
  Lighten,
  Darken,
  Difference,
  Add,
  Subtract,
  Invert,
  Alpha,
  Erase,
  Overlay,
  HardLight,
};

// The mode of a clip's blendMode number; unknown numbers are normal.
BlendMode blendModeOf(uint8_t number);

// Whether a clip of this mode is drawn into a layer first and composited as a whole.
inline bool drawnInLayer(BlendMode mode) { return mode != BlendMode::Normal; }

// Alpha and erase work on the layer they are drawn into: drawn straight onto the stage
// they show nothing.
inline bool needsEnclosingLayer(BlendMode mode) { return mode == BlendMode::Alpha || mode == BlendMode::Erase; }

// One source pixel mixed onto one destination pixel, both premultiplied.
uint32_t blendPixel(uint32_t source, uint32_t destination, BlendMode mode);

// Mixes `layer` (the target's size) onto the target inside its clip rectangle, each
// layer pixel put through `color` first.
void compositeLayer(PixelPlane target, const uint32_t* layer, BlendMode mode, const movie::ColorTransform& color);

}  // namespace nlx::render
