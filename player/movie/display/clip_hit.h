// Whether a stage point falls on what a clip shows: its shapes' fills and strokes, text
// field boxes, drawn shapes, a button's hit state, its children through their placements
// and masks. The mouse picks with it, and hitTest(x, y, true) asks it.
#pragma once

namespace nlx::movie {

class MovieClip;

// `visibleOnly` leaves out hidden clips (the pointer does not find them; hitTest does).
bool clipHitsStagePoint(const MovieClip& clip, double xTwips, double yTwips, bool visibleOnly);
// Only what the clip's drawing methods drew, without its children.
bool drawingHitsStagePoint(const MovieClip& clip, double xTwips, double yTwips);
// What a mask covers: the same test for a clip that masks others.
bool maskHitsStagePoint(const MovieClip& mask, double xTwips, double yTwips);
// The point in the clip's own space (twips); false when its placement cannot be undone.
bool stageToLocal(const MovieClip& clip, double& xTwips, double& yTwips);

}  // namespace nlx::movie
