// The second form's movie: a plain movie without the desktop API, carried in the projector
// as the named file "panel.swf" and opened by the demo movie with createForm.
#movie version=10
var box = _root.createEmptyMovieClip("box", 1);
box.beginFill(0xFFCC33, 100);
box.moveTo(10, 10);
box.lineTo(250, 10);
box.lineTo(250, 140);
box.lineTo(10, 140);
box.lineTo(10, 10);
box.endFill();
_root.createTextField("label", 2, 20, 20, 220, 110);
var format = new TextFormat();
format.font = "_sans";
format.size = 16;
format.color = 0x1F3F5F;
_root.label.multiline = true;
_root.label.wordWrap = true;
_root.label.text = "A second form, opened by the main movie with nlx.Application.createForm.";
_root.label.setTextFormat(format);
