#include "nlx/forms/window_styles.h"

#include <windows.h>

namespace nlx::forms {

using namespace form_flag;

WindowStyles standardWindowStyles(FormFlags flags, bool popupFrame) {
  uint32_t style = WS_CLIPCHILDREN | WS_CAPTION;
  uint32_t extended = 0;
  if (flags & kShowMinButton) style |= WS_MINIMIZEBOX;
  if (flags & kShowMaxButton) style |= WS_MAXIMIZEBOX;
  if (flags & kShowSysButton) style |= WS_SYSMENU;
  if (popupFrame) style = WS_POPUP | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU;

  if (flags & borderStyle(1)) {
    style |= WS_THICKFRAME;
  } else if (flags & borderStyle(2)) {
    extended = WS_EX_TOOLWINDOW;
  } else if (flags & borderStyle(3)) {
    style |= WS_THICKFRAME;
    extended = WS_EX_TOOLWINDOW;
  } else if (flags & borderStyle(4)) {
    style = popupFrame ? (WS_POPUP | WS_CLIPCHILDREN | WS_DLGFRAME) : (WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU);
  } else if (flags & borderStyle(5)) {
    style = WS_POPUP | WS_CLIPCHILDREN;
  }

  if (flags & kAlphaMode) extended |= WS_EX_LAYERED;
  if (flags & kShapeMode) style = WS_POPUP | WS_CLIPCHILDREN;
  if (flags & kStartMinimised) {
    style |= WS_MINIMIZE;
  } else if (flags & kStartMaximised) {
    style |= WS_MAXIMIZE;
  }
  if (flags & kVisible) style |= WS_VISIBLE;
  return {style, extended};
}

StyleChoice styleFromName(const std::u16string& name) {
  static const struct {
    const char16_t* name;
    StyleChoice choice;
  } kStyles[] = {
      {u"standard", {0, 0}}, {u"sizeablestandard", {0, 1}}, {u"tool", {0, 2}},        {u"sizeabletool", {0, 3}},
      {u"dialog", {0, 4}},   {u"noborder", {0, 5}},         {u"transparent", {3, 0}},
  };
  for (const auto& entry : kStyles)
    if (name == entry.name) return entry.choice;
  return {0, 0};
}

bool applyLiveStyle(const std::u16string& name, uint32_t* style, uint32_t* extendedStyle) {
  // Which of the four bits each name sets (1), clears (0) or leaves (-1).
  static const struct {
    const char16_t* name;
    int toolWindow, thickFrame, dialogFrame, border;
  } kRows[] = {
      {u"standard", 0, 0, -1, 1}, {u"sizeablestandard", 0, 1, -1, 1},
      {u"tool", 1, 0, -1, 1},     {u"sizeabletool", 1, 1, -1, 1},
      {u"dialog", 0, 0, 1, 1},    {u"noborder", 0, 0, -1, 0},
  };
  auto apply = [](uint32_t* bits, uint32_t bit, int rule) {
    if (rule == 1) *bits |= bit;
    if (rule == 0) *bits &= ~bit;
  };
  for (const auto& row : kRows) {
    if (name != row.name) continue;
    apply(extendedStyle, WS_EX_TOOLWINDOW, row.toolWindow);
    apply(style, WS_THICKFRAME, row.thickFrame);
    apply(style, WS_DLGFRAME, row.dialogFrame);
    apply(style, WS_BORDER, row.border);
    return true;
  }
  return false;
}

}  // namespace nlx::forms
