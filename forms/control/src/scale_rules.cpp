#include "nlx/forms/scale_rules.h"

namespace nlx::forms {

std::u16string scaleText(uint32_t formFlags, bool loadedFromFile) {
  if (loadedFromFile && (formFlags & kFlagFixedMovieSize)) return u"NoScale";
  if (!(formFlags & kFlagScaleToWindow)) return u"NoScale";
  return (formFlags & kFlagKeepAspect) ? u"ShowAll" : u"ExactFit";
}

uint32_t swapRedBlue(uint32_t colour) { return (colour & 0xFF00FF00u) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF); }

}  // namespace nlx::forms
