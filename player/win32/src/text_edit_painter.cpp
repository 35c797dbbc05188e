#include "text_edit_painter.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace nlx::control {

namespace {

// An index of the item's text as an index of the drawn text; -1 before what is shown.
int drawnIndex(const movie::DisplayItem& item, const DrawnText& drawn, int index) {
  int i = index - item.firstShown;
  if (i < 0 || drawn.positions.empty()) return -1;
  return drawn.positions[static_cast<size_t>(std::min<size_t>(static_cast<size_t>(i), drawn.positions.size() - 1))];
}

// The area characters [from, to) of the drawn text cover, as one region.
bool measureRange(Gdiplus::Graphics& g, const DrawnText& drawn, int from, int to, const Gdiplus::Font& font,
                  const Gdiplus::StringFormat& format, const Gdiplus::RectF& layout, Gdiplus::Region& out) {
  if (from < 0 || to <= from || drawn.text.empty()) return false;
  to = std::min(to, static_cast<int>(drawn.text.size()));
  if (to <= from) return false;
  std::unique_ptr<Gdiplus::StringFormat> measuring(format.Clone());
  Gdiplus::CharacterRange range(from, to - from);
  measuring->SetMeasurableCharacterRanges(1, &range);
  return g.MeasureCharacterRanges(drawn.text.c_str(), static_cast<INT>(drawn.text.size()), &font, layout,
                                  measuring.get(), 1, &out) == Gdiplus::Ok;
}

bool boundsOf(Gdiplus::Graphics& g, Gdiplus::Region& region, Gdiplus::RectF& box) {
  return region.GetBounds(&box, &g) == Gdiplus::Ok && box.Height > 0;
}

// The caret's top, left and height: at the left edge of the character it stands before,
// or after the last one; on an empty line where the line would start.
bool caretPlace(Gdiplus::Graphics& g, const movie::DisplayItem& item, const DrawnText& drawn, const Gdiplus::Font& font,
                const Gdiplus::StringFormat& format, const Gdiplus::RectF& layout, Gdiplus::PointF& at,
                double& height) {
  int at16 = drawnIndex(item, drawn, item.caret);
  if (item.caret < 0 || at16 < 0) return false;
  height = font.GetHeight(&g);
  Gdiplus::StringAlignment align = format.GetAlignment();
  double startX = align == Gdiplus::StringAlignmentCenter ? layout.X + layout.Width / 2
                  : align == Gdiplus::StringAlignmentFar  ? layout.X + layout.Width
                                                          : layout.X;
  at = Gdiplus::PointF(static_cast<Gdiplus::REAL>(startX), layout.Y);
  const std::wstring& t = drawn.text;
  Gdiplus::Region region;
  Gdiplus::RectF box;
  int n = static_cast<int>(t.size());
  if (at16 < n && t[static_cast<size_t>(at16)] != L'\n' &&
      measureRange(g, drawn, at16, at16 + 1, font, format, layout, region) && boundsOf(g, region, box)) {
    at = Gdiplus::PointF(box.X, box.Y);
    return true;
  }
  if (at16 > 0 && measureRange(g, drawn, at16 - 1, at16, font, format, layout, region) && boundsOf(g, region, box)) {
    if (t[static_cast<size_t>(at16) - 1] == L'\n') {
      at.Y = box.Y + static_cast<Gdiplus::REAL>(height);
    } else {
      at = Gdiplus::PointF(box.X + box.Width, box.Y);
    }
  }
  return true;
}

}  // namespace

double caretScroll(Gdiplus::Graphics& g, const movie::DisplayItem& item, const DrawnText& drawn,
                   const Gdiplus::Font& font, const Gdiplus::StringFormat& format, const Gdiplus::RectF& layout) {
  if (item.caret < 0 || item.wordWrap) return 0;
  // Measured without a right edge, so characters beyond the box still have a place.
  Gdiplus::RectF open(layout.X, layout.Y, 1e5f, layout.Height);
  Gdiplus::PointF at;
  double height = 0;
  if (!caretPlace(g, item, drawn, font, format, open, at, height)) return 0;
  return std::max(0.0, static_cast<double>(at.X) + 1 - (layout.X + layout.Width));
}

void paintEditing(Gdiplus::Graphics& g, const movie::DisplayItem& item, const DrawnText& drawn,
                  const Gdiplus::Font& font, const Gdiplus::StringFormat& format, const Gdiplus::RectF& layout,
                  const Gdiplus::Color& ink, const Gdiplus::Color& paper) {
  // The selection: its text in the paper's colour on the ink's.
  if (item.selEnd > item.selBegin) {
    int from = std::max(0, drawnIndex(item, drawn, std::max(item.selBegin, item.firstShown)));
    int to = drawnIndex(item, drawn, item.selEnd);
    Gdiplus::Region region;
    if (measureRange(g, drawn, from, to, font, format, layout, region)) {
      Gdiplus::GraphicsState saved = g.Save();
      g.SetClip(&region, Gdiplus::CombineModeIntersect);
      Gdiplus::SolidBrush back(ink), front(paper);
      Gdiplus::RectF box;
      region.GetBounds(&box, &g);
      g.FillRectangle(&back, box);
      g.DrawString(drawn.text.c_str(), static_cast<INT>(drawn.text.size()), &font, layout, &format, &front);
      g.Restore(saved);
    }
  }
  // The composition: a line under each of its pieces.
  if (item.preeditLength > 0) {
    int from = drawnIndex(item, drawn, item.preeditBegin);
    int to = drawnIndex(item, drawn, item.preeditBegin + item.preeditLength);
    Gdiplus::Region region;
    if (measureRange(g, drawn, std::max(0, from), to, font, format, layout, region)) {
      Gdiplus::Matrix identity;
      INT count = static_cast<INT>(region.GetRegionScansCount(&identity));
      if (count > 0) {
        std::vector<Gdiplus::RectF> pieces(static_cast<size_t>(count));
        if (region.GetRegionScans(&identity, pieces.data(), &count) == Gdiplus::Ok) {
          Gdiplus::Pen pen(ink, 1);
          for (INT i = 0; i < count; ++i) {
            const Gdiplus::RectF& r = pieces[static_cast<size_t>(i)];
            Gdiplus::REAL y = r.Y + r.Height - 1;
            g.DrawLine(&pen, r.X, y, r.X + r.Width, y);
          }
        }
      }
    }
  }
  Gdiplus::PointF at;
  double height = 0;
  if (caretPlace(g, item, drawn, font, format, layout, at, height)) {
    // One whole pixel wide: pixel centres lie on whole coordinates.
    Gdiplus::SolidBrush brush(ink);
    Gdiplus::REAL x = std::round(at.X) - 0.5f;
    g.FillRectangle(&brush, Gdiplus::RectF(x, at.Y, 1, static_cast<Gdiplus::REAL>(height)));
  }
}

}  // namespace nlx::control
