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
// A child that a mask (a timeline mask below it reaching its depth, or its setMask
// clip) hides at the stage point.
bool hiddenByMask(const MovieClip& parent, const MovieClip& child, double xTwips, double yTwips);
// The deepest visible clip, button or text field showing something at the stage point
// under `c` (a shape stands for the clip holding it), leaving out `skip` and what it holds.
MovieClip* topmostShownIn(MovieClip* c, double xTwips, double yTwips, const MovieClip* skip);
// The point in the clip's own space (twips); false when its placement cannot be undone.
bool stageToLocal(const MovieClip& clip, double& xTwips, double& yTwips);

}  // namespace nlx::movie
