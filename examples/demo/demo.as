// The demo movie: it uses the desktop API where it can be seen. It sets the window title,
// reads a global and a secure variable of the projector's record and an environment
// variable, and shows the answers as text on the stage. SWF 10, so it carries the script
// library itself (nlx9.as, copied next to this file by make-movie.sh).
#movie version=10
#include "nlx9.as"

nlx.Application.settitle("nlx demo - running");
var lines = [
  "nlx demo",
  "",
  "greeting (global variable): " + nlx.Application.getGlobalVar("greeting"),
  "demoToken (secure variable): " + nlx.Application.getSecureVar("demoToken"),
  "USERNAME (environment): " + nlx.Application.getEnvVar("USERNAME"),
  "forms: " + nlx.Application.getFormNames()
];
_root.createTextField("info", 1, 30, 30, 490, 340);
var format = new TextFormat();
format.font = "_sans";
format.size = 18;
format.color = 0xFFFFFF;
_root.info.multiline = true;
_root.info.wordWrap = true;
_root.info.text = lines.join("\n");
_root.info.setTextFormat(format);
trace(lines.join("\n"));
