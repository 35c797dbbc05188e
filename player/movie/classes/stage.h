// What the player and its host ask of the Stage: the window's size, the level-0 movie's
// size, scale mode and alignment.
#pragma once
#include <string>

namespace nlx::movie {

class PlayerImpl;

// The window's size: with noScale it is the stage's, and listeners hear onResize.
void setViewportSize(PlayerImpl& p, double width, double height);
// The level-0 movie's frame size in pixels; 550 x 400 before any movie.
void movieSize(const PlayerImpl& p, double& width, double& height);
// The scale mode by name in any case, showAll for unknown names; listeners hear onResize
// when the stage's size changes with it.
void setStageScaleMode(PlayerImpl& p, const std::u16string& name);
// The alignment as the letters L, T, R, B; set from any text holding them.
std::u16string stageAlignText(const PlayerImpl& p);
void setStageAlign(PlayerImpl& p, const std::u16string& letters);

}  // namespace nlx::movie
