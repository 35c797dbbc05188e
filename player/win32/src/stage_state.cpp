#include "stage_state.h"

#include "render/stage_layout.h"

namespace nlx::control {

StageState stageOf(const movie::Player& player) {
  // The movie in level 0 and its scripts decide; the host's settings reach them through the player.
  StageState s;
  s.width = player.movieWidth();
  s.height = player.movieHeight();
  render::scaleModeFromText(player.scaleMode(), s.scaleMode);
  s.alignMode = alignBits(player.align());
  s.hasBackground = player.backgroundColor(s.background);
  return s;
}

int32_t alignBits(const std::u16string& letters) {
  int32_t bits = 0;
  for (char16_t c : letters) {
    if (c == u'L') bits |= render::kAlignLeft;
    if (c == u'T') bits |= render::kAlignTop;
    if (c == u'R') bits |= render::kAlignRight;
    if (c == u'B') bits |= render::kAlignBottom;
  }
  return bits;
}

}  // namespace nlx::control
