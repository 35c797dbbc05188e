// The demo movie: it uses the desktop API where it can be seen. It sets the window title,
// reads a global and a secure variable of the projector's record and an environment
// variable, opens a second form from a movie the projector carries, and shows the answers
// as text on a card drawn with the drawing API; a small dot circles the card's corner.
// SWF 10, so it carries the script library itself (nlx9.as, copied next to this file by
// make-movie.sh).
#movie version=10
#include "nlx9.as"

nlx.Application.settitle("nlx demo - running");

// The panel's movie travels inside the projector; written next to the projector's working
// folder, it becomes the movie of a second, tool-style form.
nlx.Application.Library.extractToExecPath("panel.swf", "nlx-demo-panel.swf");
var panelOpened = nlx.Application.createForm("panel", "tool", "nlx-demo-panel.swf", 40, 40, 260, 150);

var lines = [
  "nlx demo",
  "",
  "greeting (global variable): " + nlx.Application.getGlobalVar("greeting"),
  "demoToken (secure variable): " + nlx.Application.getSecureVar("demoToken"),
  "USERNAME (environment): " + nlx.Application.getEnvVar("USERNAME"),
  "second form opened: " + panelOpened,
  "forms: " + nlx.Application.getFormNames()
];

var card = _root.createEmptyMovieClip("card", 1);
card.beginFill(0x1F3F5F, 100);
card.lineStyle(2, 0xFFCC33, 100);
card.moveTo(20, 20);
card.lineTo(530, 20);
card.lineTo(530, 380);
card.lineTo(20, 380);
card.lineTo(20, 20);
card.endFill();

_root.createTextField("info", 2, 40, 40, 470, 320);
var format = new TextFormat();
format.font = "_sans";
format.size = 18;
format.color = 0xFFFFFF;
_root.info.multiline = true;
_root.info.wordWrap = true;
_root.info.text = lines.join("\n");
_root.info.setTextFormat(format);

var dot = _root.createEmptyMovieClip("dot", 3);
dot.beginFill(0xFFCC33, 100);
dot.moveTo(-8, 0);
dot.curveTo(-8, -8, 0, -8);
dot.curveTo(8, -8, 8, 0);
dot.curveTo(8, 8, 0, 8);
dot.curveTo(-8, 8, -8, 0);
dot.endFill();
var angle = 0;
_root.onEnterFrame = function() {
  angle += 0.1;
  dot._x = 480 + 25 * Math.cos(angle);
  dot._y = 330 + 25 * Math.sin(angle);
};
trace(lines.join("\n"));
