#include "render/stage_layout.h"

#include <algorithm>

namespace nlx::render {

bool scaleModeFromText(const std::u16string& text, int32_t& mode) {
  std::u16string lower;
  for (char16_t c : text) lower += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (lower == u"showall") mode = kShowAll;
  else if (lower == u"noborder") mode = kNoBorder;
  else if (lower == u"exactfit") mode = kExactFit;
  else if (lower == u"noscale") mode = kNoScale;
  else return false;
  return true;
}

StageLayout layoutStage(double stageWidth, double stageHeight, double clientWidth, double clientHeight,
                        int32_t scaleMode, int32_t alignMode) {
  StageLayout l;
  if (stageWidth <= 0 || stageHeight <= 0) return l;
  double sx = clientWidth / stageWidth, sy = clientHeight / stageHeight;
  switch (scaleMode) {
    case kExactFit: l.scaleX = sx, l.scaleY = sy; break;
    case kNoScale: break;
    case kNoBorder: l.scaleX = l.scaleY = std::max(sx, sy); break;
    default: l.scaleX = l.scaleY = std::min(sx, sy); break;
  }
  double spareX = clientWidth - stageWidth * l.scaleX, spareY = clientHeight - stageHeight * l.scaleY;
  if (alignMode & kAlignLeft) l.offsetX = 0;
  else if (alignMode & kAlignRight) l.offsetX = spareX;
  else l.offsetX = spareX / 2;
  if (alignMode & kAlignTop) l.offsetY = 0;
  else if (alignMode & kAlignBottom) l.offsetY = spareY;
  else l.offsetY = spareY / 2;
  return l;
}

}  // namespace nlx::render
