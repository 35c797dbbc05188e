// Where the stage lands in the control: the scale mode and alignment of the movie's
// stage rectangle inside the control's client area. Portable.
#pragma once
#include <cstdint>
#include <string>

namespace nlx::render {

// The control's ScaleMode values.
enum ScaleMode : int32_t { kShowAll = 0, kNoBorder = 1, kExactFit = 2, kNoScale = 3 };
// AlignMode bits; none set centres the stage.
enum AlignBits : int32_t { kAlignLeft = 1, kAlignRight = 2, kAlignTop = 4, kAlignBottom = 8 };

// The Scale texts ("ShowAll", "NoBorder", "ExactFit", "NoScale", any letter case) as a
// ScaleMode; false for other texts.
bool scaleModeFromText(const std::u16string& text, int32_t& mode);

// Stage pixels to client pixels: client = stage * scale + offset.
struct StageLayout {
  double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
};
StageLayout layoutStage(double stageWidth, double stageHeight, double clientWidth, double clientHeight,
                        int32_t scaleMode, int32_t alignMode);

}  // namespace nlx::render
