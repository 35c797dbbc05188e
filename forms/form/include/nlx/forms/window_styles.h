// The window styles of the looks a form can have: the standard creation path from its
// options, the style names scripts use, and the live style changes.
#pragma once
#include <cstdint>
#include <string>

#include "nlx/forms/form_flags.h"

namespace nlx::forms {

struct WindowStyles {
  uint32_t style = 0;
  uint32_t extendedStyle = 0;
};

// Style and extended style of the standard path before the embedded and full-screen
// cases, from the form's flags and the definition's popupFrame.
WindowStyles standardWindowStyles(FormFlags flags, bool popupFrame);
inline constexpr uint32_t kEmbeddedStyle = 0x50000000;         // WS_CHILD | WS_VISIBLE
inline constexpr uint32_t kFullScreenStyle = 0x90000000;       // WS_POPUP | WS_VISIBLE
inline constexpr uint32_t kTransparentFormStyle = 0x10CF0000;  // WS_OVERLAPPEDWINDOW | WS_VISIBLE

struct StyleChoice {
  int32_t windowMode = 0;
  int32_t borderStyle = 0;
};
// "standard" ... "noborder", "transparent"; any other text is "standard".
StyleChoice styleFromName(const std::u16string& name);

// The style change of setStyle on a live window; false for a name that changes nothing.
bool applyLiveStyle(const std::u16string& name, uint32_t* style, uint32_t* extendedStyle);

}  // namespace nlx::forms
