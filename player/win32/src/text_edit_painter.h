// Draws what editing shows over a text field's text: the selection in inverted colours,
// the IME's composition underlined and the caret, measured with the same font, format
// and layout the text was drawn with.
#pragma once
#include "gdiplus_include.h"

#include <string>
#include <vector>

#include "movie/display/player.h"

namespace nlx::control {

// The text as drawn and, for each character of the field's shown text (from the item's
// firstShown) and its end, its index in the drawn text.
struct DrawnText {
  std::wstring text;
  std::vector<int> positions;
};

// How far a field that does not wrap must scroll further left so its caret stays inside
// the box `layout` (pixels, 0 when it already does).
double caretScroll(Gdiplus::Graphics& g, const movie::DisplayItem& item, const DrawnText& drawn,
                   const Gdiplus::Font& font, const Gdiplus::StringFormat& format, const Gdiplus::RectF& layout);

// Draws the selection, composition and caret of `item` (its text already drawn in `ink`
// on `paper` with `font`, `format` and `layout`).
void paintEditing(Gdiplus::Graphics& g, const movie::DisplayItem& item, const DrawnText& drawn,
                  const Gdiplus::Font& font, const Gdiplus::StringFormat& format, const Gdiplus::RectF& layout,
                  const Gdiplus::Color& ink, const Gdiplus::Color& paper);

}  // namespace nlx::control
