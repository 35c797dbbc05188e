// A morph shape between its start and end shapes: styles and edges taken at one ratio.
#pragma once
#include "nlx/swf/shape_tags.h"

namespace nlx::render {

// The shape at `t` (0 the start shape, 1 the end shape), with its bounds.
swf::Shape morphShapeAt(const swf::DefineMorphShape& morph, double t, swf::Rect& bounds);

}  // namespace nlx::render
