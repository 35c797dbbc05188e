// The option bits a form takes from its definition at creation, and the mouse-button
// modes.
#pragma once
#include <cstdint>

namespace nlx::forms {

using FormFlags = uint32_t;

namespace form_flag {
inline constexpr FormFlags kShowMinButton = 0x1;
inline constexpr FormFlags kShowMaxButton = 0x2;
inline constexpr FormFlags kShowSysButton = 0x4;
inline constexpr FormFlags kVisible = 0x10;
inline constexpr FormFlags kTopMost = 0x20;
inline constexpr FormFlags kScaleToWindow = 0x40;
inline constexpr FormFlags kKeepAspect = 0x80;
inline constexpr FormFlags kStartMinimised = 0x1000;
inline constexpr FormFlags kStartMaximised = 0x2000;
inline constexpr FormFlags kAlphaMode = 0x400000;
inline constexpr FormFlags kShapeMode = 0x800000;
inline constexpr FormFlags kFixedMovieSize = 0x1000000;
// One bit per border style 0 ("standard") to 5 ("noborder"); other styles set none.
inline constexpr FormFlags borderStyle(int32_t style) {
  return style >= 0 && style <= 5 ? FormFlags(0x10000) << style : 0;
}
inline constexpr FormFlags kNoBorder = borderStyle(5);
}  // namespace form_flag

// What a press of one mouse button over the movie does.
enum class MouseButtonMode : int32_t { Pass = 0, Swallow = 1, Drag = 2 };

}  // namespace nlx::forms
