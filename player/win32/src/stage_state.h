// The stage as the renderer lays it out: the level-0 movie's size and background with the
// scale mode and alignment the host or the movie's scripts set last. The control and the
// off-screen renderer read it the same way.
#pragma once
#include <cstdint>
#include <string>

#include "movie/display/player.h"

namespace nlx::control {

struct StageState {
  double width = 550, height = 400;
  int32_t scaleMode = 0, alignMode = 0;
  bool hasBackground = false;
  uint32_t background = 0xFFFFFF;
  bool operator==(const StageState&) const = default;
};

StageState stageOf(const movie::Player& player);

// The Stage's align letters ("LT", "B", ...) as the layout's alignment bits.
int32_t alignBits(const std::u16string& letters);

}  // namespace nlx::control
