// The menus example: a menu bar, a tray icon with its menu and a context menu over the
// movie, built through the Menu runtime module (menu.nlm, carried by project.json). Each
// choice shows what it did in the text field.
#movie version=8 width=400 height=240 fps=24 background=2F4F6F
stop();

this.createTextField("status", 1, 20, 20, 360, 200);
status.multiline = true;
status.wordWrap = true;
status.textColor = 0xFFFFFF;
function show(line) { status.text = line + "\n" + status.text; }

var Main = nlx.Menu.Main, Tray = nlx.Menu.Tray, Context = nlx.Menu.Context;

// The menu bar. "function" calls _root.onMenuClick_<name> for each choice; the name is the
// label without "&", with spaces and punctuation as "_".
Main.addMenu("&File");
Main.addItem("&File", "&Hide to tray");
Main.addSeparator("&File");
Main.addItem("&File", "E&xit");
Main.addMenu("&View");
Main.addItem("&View", "Always on &top");
Main.menuType = "function";
onMenuClick_Hide_to_tray = function () { nlx.Application.minimize(); };
onMenuClick_Exit = function () { nlx.Application.exitWithCode(0); };
var onTop = false;
onMenuClick_Always_on_top = function () {
  onTop = !onTop;
  Main.setItemChecked("&View", "Always on &top", onTop);
  show("always on top: " + onTop);
};

// The tray icon: minimising goes into it, a double click brings the window back, its menu
// is heard as events.
nlx.Application.minimizeToTray(true);
Tray.show();
Tray.setTip("nlx menus example");
Tray.addItem("Restore");
Tray.addItem("Say hello");
Tray.addSeparator();
Tray.addItem("Exit");
Tray.addEventListener("TrayMenuClick_Restore", function () { nlx.Application.restore(); });
Tray.addEventListener("TrayMenuClick_Say_hello", function () {
  Tray.showBalloon("Hello", "Click this balloon.", "info", 5000, "onHelloClicked");
});
Tray.addEventListener("TrayMenuClick_Exit", function () { nlx.Application.exitWithCode(0); });
onHelloClicked = function () { show("the balloon was clicked"); };
nlx.Application.addEventListener("AppMinimize", function () { show("in the tray"); });
nlx.Application.addEventListener("AppRestore", function () { show("back from the tray"); });

// The context menu replaces the player's own over the movie. "variable" sets menu_<name>.
Context.addItem("Clear");
Context.addItem("Count clicks");
Context.menuType = "variable";
var clicks = 0;
onEnterFrame = function () {
  if (menu_Clear == "true") {
    menu_Clear = undefined;
    status.text = "";
  }
  if (menu_Count_clicks == "true") {
    menu_Count_clicks = undefined;
    show("context clicks: " + (++clicks));
  }
};

show("File and View above, the tray icon below, a right click here.");
