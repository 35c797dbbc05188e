// The Scale text a form's flags choose, and the colour byte exchange for the control's
// BackgroundColor.
#pragma once
#include <cstdint>
#include <string>

namespace nlx::forms {

inline constexpr uint32_t kFlagScaleToWindow = 0x40;
inline constexpr uint32_t kFlagKeepAspect = 0x80;
inline constexpr uint32_t kFlagFixedMovieSize = 0x1000000;

// "ShowAll" (scale and keep aspect), "ExactFit" (scale only) or "NoScale". A movie loaded
// from a file with the fixed-size flag is always "NoScale".
std::u16string scaleText(uint32_t formFlags, bool loadedFromFile);

// Exchanges the red and blue bytes: 0x00RRGGBB <-> 0x00BBGGRR.
uint32_t swapRedBlue(uint32_t colour);

}  // namespace nlx::forms
