// flash.geom.Transform and the writes it (and the Color class) make to a clip.
#pragma once
#include "avm1/vm.h"
#include "display/clip.h"

namespace nlx::movie {

// Places a clip by a matrix (a b c d tx ty, translation in pixels): position, scale and
// rotation; a matrix with a non-finite number is ignored.
void setClipMatrix(MovieClip& clip, const double m[6]);
// Gives a clip a colour transform, its alpha multiplier becoming _alpha, rounded to what
// the renderer keeps (8.8 multipliers, 16-bit offsets).
void setClipColorTransform(MovieClip& clip, const ColorTransform& t);

}  // namespace nlx::movie
