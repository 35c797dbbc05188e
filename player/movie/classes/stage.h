// What the player asks of the Stage class when its window changes.
#pragma once

namespace nlx::movie {

class PlayerImpl;

// The window's size: with noScale it is the stage's, and listeners hear onResize.
void setViewportSize(PlayerImpl& p, double width, double height);

}  // namespace nlx::movie
