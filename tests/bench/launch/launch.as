// The launch benchmark's movie: its first frame fills the stage with red on white, which
// the benchmark reads from the screen. Built once as SWF 8 (played through the script
// library) and once as SWF 10.
#movie width=200 height=150 fps=24
#background #FFFFFF
_root.beginFill(0xFF0000);
_root.moveTo(0, 0);
_root.lineTo(200, 0);
_root.lineTo(200, 150);
_root.lineTo(0, 150);
_root.endFill();
stop();
