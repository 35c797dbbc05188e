#!/bin/bash
# One case of the menus and tray proof: a projector whose movie (SWF version 8, played
# through the script library, or 10, carrying nlx9.as) builds its menus through the Menu
# runtime module, while this script drives the menus and the tray icon from the menu
# probe with the messages the system sends (WM_COMMAND, the menu loop's keys, the tray
# icon's callback message). Each case checks the traced lines and the exit status.
#   menus_e2e.sh CASE VERSION WORKDIR
# Each case_* function sets body (the movie's script after the version's header, which
# may hold #frame directives), expected (the traced lines), expected_status, optionally
# project (extra top-level keys of the project file), and a drive function that runs
# while the projector runs.
set -uo pipefail
case_name=$1
version=$2
source "$(dirname "$0")/../bridge/e2e_common.sh" "$3" temp

title="Menus $case_name $version"
offset=$([ "$version" -ge 9 ] && echo 330 || echo 0)
menu_probe_program="$root/build/win32/tests/e2e/menus/menu_probe.exe"
menu_module="$root/build/win32/modules/menu.nlm"
for needed in "$menu_probe_program" "$menu_module"; do
  [ -f "$needed" ] || { echo "missing $needed: build the win32 build first"; exit 1; }
done
menu_probe() { "$root/scripts/wine-exec.sh" "$menu_probe_program" "$@" 2>/dev/null | tr -d '\r'; }

project="" drive="" check=""

# The three actions of a chosen item, in turn: "function" calls onMenuClick_NAME,
# "variable" sets menu_NAME, "frame" goes to the frame labelled NAME. Every click also
# reaches the listeners of nlx.Menu.Main. Ids number the items and separators in the
# order they were added: 0 "&Open file...", 1 the separator, 2 "Copy", 3 "Quit".
case_main_menu() {
  body='
stop();
var Main = nlx.Menu.Main;
Main.addMenu("&File");
Main.addItem("&File", "&Open file...");
Main.addSeparator("&File");
Main.addMenu("Edit");
Main.addItem("Edit", "Copy");
Main.addItem("&File", "Quit");
Main.addItem("Nowhere", "Lost");
Main.menuType = "function";
Main.addEventListener("MenuClick_Open_file___", function (e) { trace("record Open_file___ " + e.status); });
Main.addEventListener("MenuClick_Copy", function (e) { trace("record Copy " + e.status); });
Main.addEventListener("MenuClick_Quit", function (e) { trace("record Quit " + e.status); });
_root.onMenuClick_Open_file___ = function (value) {
  trace("function Open_file___ " + value);
  Main.menuType = "variable";
};
_root.onEnterFrame = function () {
  if (_root.menu_Copy != "true") return;
  delete _root.onEnterFrame;
  trace("variable menu_Copy");
  Main.menuType = "frame";
};
trace("menus ready");
#frame Quit
trace("frame Quit");
nlx.Application.exitWithCode(31);'
  expected=$'menus ready\nrecord Open_file___ true\nfunction Open_file___ true\nrecord Copy true\nvariable menu_Copy\nrecord Quit true\nframe Quit'
  expected_status=31
  drive=drive_main_menu
}
drive_main_menu() {
  wait_for_trace "menus ready" || { fail "the movie did not build its menus"; return; }
  [ "$(menu_probe state "$title")" = "1|0|1" ] || fail "no menu bar on the shown window: $(menu_probe state "$title")"
  menu_probe command "$title" 1  # the separator: nothing
  menu_probe command "$title" 0
  wait_for_trace "function Open_file___ true" || { fail "Open did not call its function"; return; }
  menu_probe command "$title" 2
  wait_for_trace "variable menu_Copy" || { fail "Copy did not set its variable"; return; }
  menu_probe command "$title" 3
}

# The same menus opened the way a user does with the keyboard: the menu loop opens the bar
# (the form rebuilds it on WM_INITMENU), Down opens File, Down and Return pick the second
# shown entry. Hidden, disabled and removed items are not offered, so the keys land on
# the items that are.
case_main_menu_keys() {
  body='
var Main = nlx.Menu.Main;
Main.addMenu("File");
Main.addItem("File", "Hidden");
Main.addItem("File", "Gray");
Main.addItem("File", "Gone");
Main.addItem("File", "First");
Main.addItem("File", "Second");
Main.setItemVisible("File", "Hidden", false);
Main.setItemEnabled("File", "Gray", false);
Main.removeItem("File", "Gone");
Main.removeItem("File", "Gone");
Main.setItemChecked("File", "Second", true);
Main.addEventListener("MenuClick_First", function (e) { trace("picked First"); });
Main.addEventListener("MenuClick_Second", function (e) {
  trace("picked Second");
  nlx.Application.exitWithCode(32);
});
trace("menus ready");'
  expected=$'menus ready\npicked Second'
  expected_status=32
  drive=drive_main_menu_keys
}
drive_main_menu_keys() {
  wait_for_trace "menus ready" || { fail "the movie did not build its menus"; return; }
  # The popup shows Gray (grayed: the arrows stop on it, Return does nothing there), First
  # and Second. The first Down opens File on Gray, two more reach Second. Had Hidden or
  # Gone been shown, the same keys would pick another item.
  menu_probe keys "$title" down down down return
}

# Real clicks (xdotool on the X server under Wine's virtual desktop): one on the menu bar
# opens File, one just below it picks its first item.
case_main_menu_clicks() {
  body='
var Main = nlx.Menu.Main;
Main.addMenu("File");
Main.addItem("File", "Pick me");
Main.addItem("File", "Not me");
Main.addEventListener("MenuClick_Pick_me", function (e) {
  trace("picked by click");
  nlx.Application.exitWithCode(38);
});
Main.addEventListener("MenuClick_Not_me", function (e) { trace("the wrong item"); });
trace("menus ready");'
  expected=$'menus ready\npicked by click'
  expected_status=38
  drive=drive_main_menu_clicks
}
drive_main_menu_clicks() {
  command -v xdotool >/dev/null || { fail "missing xdotool"; return; }
  wait_for_trace "menus ready" || { fail "the movie did not build its menus"; return; }
  local point x y bar
  point=$(menu_probe bar-point "$title")
  read -r x y <<<"$(head -1 <<<"$point")"
  bar=$(sed -n 's/^bar-height //p' <<<"$point")
  [ -n "${x:-}" ] && [ -n "${bar:-}" ] || { fail "no menu bar point: $point"; return; }
  source "$root/scripts/wine-env.sh"
  local desk X Y
  desk=$(xdotool search --name "Wine desktop" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$desk")"
  xdotool mousemove --sync $((X + x)) $((Y + y))
  sleep 0.3
  xdotool click 1
  sleep 0.5
  xdotool mousemove --sync $((X + x + 10)) $((Y + y + bar / 2 + 10))
  sleep 0.3
  xdotool click 1
}

# The tray menu pops up on the icon's right click; its items reach nlx.Menu.Tray's
# listeners, and the tray's action runs when its menuType asks for one.
case_tray_menu() {
  body='
var Tray = nlx.Menu.Tray;
Tray.show();
Tray.setTip("menus tip");
Tray.addSeparator();
Tray.addItem("Show (main)");
Tray.addItem("Exit");
Tray.menuType = "function";
Tray.addEventListener("TrayMenuClick_Show__main_", function (e) { trace("record Show__main_ " + e.status); });
_root.onTrayMenuClick_Show__main_ = function (value) { trace("function Show__main_ " + value); };
Tray.addEventListener("TrayMenuClick_Exit", function (e) { nlx.Application.exitWithCode(33); });
trace("tray ready");'
  expected=$'tray ready\nrecord Show__main_ true\nfunction Show__main_ true'
  expected_status=33
  drive=drive_tray_menu
}
drive_tray_menu() {
  wait_for_trace "tray ready" || { fail "the movie did not build its tray menu"; return; }
  # WM_RBUTTONDOWN on the icon: the tray menu pops up; Down and Return pick its first item
  # (the leading separator is left out).
  menu_probe tray "$title" 0x204
  local shown
  shown=$(menu_probe popup "$title" down return) || fail "the tray menu did not pop up"
  [ "$shown" = "popup" ] || fail "no tray popup: [$shown]"
  wait_for_trace "function Show__main_ true" || { fail "the tray item did not run its function"; return; }
  # the second item by its id: separator 0, Show 1, Exit 2
  menu_probe command "$title" 2
}

# Real clicks on Wine's notification area: a right click on the icon (the only one, at the
# right end of the taskbar: the projector tests take turns) opens the tray menu, a click on
# its first item picks it.
case_tray_menu_clicks() {
  body='
var Tray = nlx.Menu.Tray;
Tray.show();
Tray.addItem("First");
Tray.addItem("Second");
Tray.addEventListener("TrayMenuClick_First", function (e) {
  trace("picked by click");
  nlx.Application.exitWithCode(39);
});
Tray.addEventListener("TrayMenuClick_Second", function (e) { trace("the wrong item"); });
trace("tray ready");'
  expected=$'tray ready\npicked by click'
  expected_status=39
  drive=drive_tray_menu_clicks
}
drive_tray_menu_clicks() {
  command -v xdotool >/dev/null || { fail "missing xdotool"; return; }
  wait_for_trace "tray ready" || { fail "the movie did not build its tray menu"; return; }
  [ "$(menu_probe tray-has "$title")" = 1 ] || { fail "no tray icon"; return; }
  source "$root/scripts/wine-env.sh"
  local desk X Y WIDTH HEIGHT left top
  desk=$(xdotool search --name "Wine desktop" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$desk")"
  xdotool mousemove --sync $((X + WIDTH - 12)) $((Y + HEIGHT - 10))
  sleep 0.3
  xdotool click 3
  read -r left top _ _ <<<"$(menu_probe popup-rect "$title")"
  [ -n "${top:-}" ] || { fail "the tray menu did not pop up"; return; }
  sleep 0.3
  xdotool mousemove --sync $((X + left + 20)) $((Y + top + 9))
  sleep 0.3
  xdotool click 1
}

# A real right click over the movie pops up the context menu instead of the player's own;
# disabled, the player's own comes. Its items reach nlx.Menu.Context's listeners.
case_context_menu() {
  body='
var Context = nlx.Menu.Context;
Context.addItem("About this");
Context.menuType = "variable";
Context.addEventListener("ContextMenuClick_About_this", function (e) { trace("record About_this " + e.status); });
_root.onEnterFrame = function () {
  if (_root.menu_About_this != "true") return;
  delete _root.onEnterFrame;
  trace("variable menu_About_this");
  Context.disable();
  trace("disabled");
};
trace("context ready");'
  expected=$'context ready\nrecord About_this true\nvariable menu_About_this\ndisabled'
  expected_status=0
  drive=drive_context_menu
}
drive_context_menu() {
  command -v xdotool >/dev/null || { fail "missing xdotool"; return; }
  wait_for_trace "context ready" || { fail "the movie did not build its context menu"; return; }
  source "$root/scripts/wine-env.sh"
  local desk X Y WIDTH HEIGHT x y left top
  desk=$(xdotool search --name "Wine desktop" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$desk")"
  read -r x y <<<"$(menu_probe client-point "$title" 40 40)"
  # A real right click over the movie: the runtime's menu, its first item clicked.
  xdotool mousemove --sync $((X + x)) $((Y + y))
  sleep 0.3
  xdotool click 3
  read -r left top _ _ <<<"$(menu_probe popup-rect "$title")"
  [ -n "${top:-}" ] || { fail "the context menu did not pop up"; return; }
  sleep 0.3
  xdotool mousemove --sync $((X + left + 20)) $((Y + top + 9))
  sleep 0.3
  xdotool click 1
  wait_for_trace "disabled" || { fail "the context item did not set its variable"; return; }
  # Disabled: the runtime's menu stays away and the player shows its own.
  xdotool mousemove --sync $((X + x)) $((Y + y))
  sleep 0.3
  xdotool click 3
  menu_probe popup-rect "$title" >/dev/null || fail "the player's own menu did not pop up"
  sleep 0.3
  xdotool key Escape
  sleep 0.5
  probe close "$title" || fail "cannot close the main window"
}

# minimize() minimises the main window and tells the movie once (FormMinimize and the
# AppMinimize pair); restore() brings it back with FormRestore and AppRestore.
case_minimise() {
  body='
var events = [];
_root.onAppMinimize = function (v) { trace("onAppMinimize " + v); };
_root.onAppRestore = function (v) { trace("onAppRestore " + v); };
nlx.Application.addEventListener("AppMinimize", function (e) { trace("AppMinimize " + e.status); });
nlx.Application.addEventListener("FormMinimize", function (e) { trace("FormMinimize " + e.formname); });
nlx.Application.addEventListener("AppRestore", function (e) { trace("AppRestore " + e.status); });
nlx.Application.addEventListener("FormRestore", function (e) { trace("FormRestore " + e.formname); });
var frames = 0;
_root.onEnterFrame = function () {
  ++frames;
  if (frames == 3) {
    trace("minimising");
    nlx.Application.minimize();
    trace("minimized=" + nlx.Application.isMinimized);
  } else if (frames == 6) {
    trace("restoring");
    nlx.Application.restore();
    trace("minimized=" + nlx.Application.isMinimized);
    delete _root.onEnterFrame;
    nlx.Application.exitWithCode(34);
  }
};'
  expected=$'minimising\nFormMinimize main\nonAppMinimize true\nAppMinimize true\nminimized=true\nrestoring\nFormRestore main\nonAppRestore true\nAppRestore true\nminimized=false'
  expected_status=34
}

# With minimizeToTray the minimise box sends the application into the tray: the window is
# hidden and the movie told; a double click on the icon restores it, and the icon stays
# until the exit. A balloon's click calls the function named with it.
case_restore_from_tray() {
  body='
nlx.Application.minimizeToTray(true);
_root.onAppMinimize = function (v) { trace("onAppMinimize " + v); };
_root.onAppRestore = function (v) {
  trace("onAppRestore " + v);
  nlx.Menu.Tray.showBalloon("Still here", "Click me", "info", 5000, "balloonClicked");
  trace("balloon shown");
};
_root.balloonClicked = function () {
  trace("balloon clicked");
  nlx.Application.exitWithCode(35);
};
trace("tray ready");'
  expected=$'tray ready\nonAppMinimize true\nonAppRestore true\nballoon shown\nballoon clicked'
  expected_status=35
  drive=drive_restore_from_tray
}
drive_restore_from_tray() {
  wait_for_trace "tray ready" || { fail "the movie did not start"; return; }
  menu_probe syscommand "$title" 0xF020
  wait_for_trace "onAppMinimize true" || fail "no minimise event"
  local state
  state=$(menu_probe state "$title")
  [ "${state%%|*}" = "0" ] || fail "the window is still shown after going to the tray: $state"
  menu_probe tray "$title" 0x203  # WM_LBUTTONDBLCLK
  wait_for_trace "balloon shown" || { fail "the double click did not restore"; return; }
  state=$(menu_probe state "$title")
  [ "$state" = "1|0|0" ] || fail "the window is not back: $state"
  [ "$(menu_probe tray-has "$title")" = 1 ] || fail "the tray icon went with the restore"
  menu_probe tray "$title" 0x405  # the balloon was clicked
}

# The icon shown at start is in the shell while the movie runs; remove() takes it out and
# show() brings it back. The tray items that ask for each step are chosen by their ids
# (Remove 0, Show 1, Exit 2). (The removal at exit is proven inside the process by the
# runtime's Wine tests: once the window is gone the shell forgets its icons anyway.)
case_tray_exit_code() {
  project='"trayIconAtStart": true,'
  body='
var Tray = nlx.Menu.Tray;
Tray.addItem("Remove");
Tray.addItem("Show");
Tray.addItem("Exit");
Tray.addEventListener("TrayMenuClick_Remove", function (e) { Tray.remove(); trace("icon removed"); });
Tray.addEventListener("TrayMenuClick_Show", function (e) { Tray.show(); trace("icon back"); });
Tray.addEventListener("TrayMenuClick_Exit", function (e) { nlx.Application.exitWithCode(36); });
trace("icon shown");'
  expected=$'icon shown\nicon removed\nicon back'
  expected_status=36
  drive=drive_tray_exit_code
}
drive_tray_exit_code() {
  wait_for_trace "icon shown" || { fail "the movie did not start"; return; }
  [ "$(menu_probe tray-has "$title")" = 1 ] || fail "no tray icon at start"
  menu_probe command "$title" 0
  wait_for_trace "icon removed" || { fail "remove() did not run"; return; }
  [ "$(menu_probe tray-has "$title")" = 0 ] || fail "the tray icon stayed after remove()"
  menu_probe command "$title" 1
  wait_for_trace "icon back" || { fail "show() did not run"; return; }
  [ "$(menu_probe tray-has "$title")" = 1 ] || fail "show() did not bring the icon back"
  menu_probe command "$title" 2
}

# showInTaskbar false: the tray icon is the application's handle, and Wine's taskbar (shown
# while an icon is in the tray) holds only its start button, before the trip into the tray
# and after it. Tray items by id: Hide 0.
case_out_of_taskbar() {
  project='"showInTaskbar": false, "trayIconAtStart": true,'
  body='
nlx.Application.minimizeToTray(true);
nlx.Menu.Tray.addItem("Hide");
nlx.Menu.Tray.addEventListener("TrayMenuClick_Hide", function () { nlx.Application.minimize(); });
_root.onAppRestore = function () { trace("restored"); };
trace("started");'
  expected=$'started\nrestored'
  expected_status=0
  drive=drive_out_of_taskbar
}
drive_out_of_taskbar() {
  wait_for_trace "started" || { fail "the movie did not start"; return; }
  sleep 0.5
  local buttons
  buttons=$(menu_probe taskbar-buttons)
  [ "$buttons" = 1 ] || fail "the taskbar shows $buttons buttons at start, expected its start button only"
  menu_probe command "$title" 0
  sleep 0.5
  [ "$(menu_probe state "$title")" = "0|1|0" ] || fail "not in the tray: $(menu_probe state "$title")"
  menu_probe tray "$title" 0x203
  wait_for_trace "restored" || { fail "the double click did not restore"; return; }
  sleep 0.5
  buttons=$(menu_probe taskbar-buttons)
  [ "$buttons" = 1 ] || fail "the taskbar shows $buttons buttons after the tray, expected its start button only"
  probe close "$title" || fail "cannot close the main window"
}

# Thousands of items, empty and duplicate texts, removing twice, a missing function or
# label, a tray icon file that is no icon: the movie goes on and the menus still answer.
# (A removed menu's items stay removed, so Small's popup is never confused with Big's.)
case_bad_input() {
  printf 'not an icon' >"$work/bad.ico"
  local icon
  icon=$(windows_path "$work/bad.ico")
  body="
var Main = nlx.Menu.Main;
Main.addMenu(\"Big\");
for (var i = 0; i < 2000; i++) Main.addItem(\"Big\", \"Item \" + i);
Main.addItem(\"Big\", \"\");
Main.addItem(\"Big\", \"Twice\");
Main.addItem(\"Big\", \"Twice\");
Main.removeItem(\"Big\", \"Item 5\");
Main.removeItem(\"Big\", \"Item 5\");
Main.removeMenu(\"None\");
Main.removeMenu(\"Big\");
Main.removeMenu(\"Big\");
Main.addMenu(\"Small\");
Main.addItem(\"Small\", \"Missing\");
Main.menuType = \"function\";
nlx.Menu.Tray.setIcon(\"${icon//\\/\\\\}\");
nlx.Menu.Tray.show();
nlx.Menu.Tray.setIcon(\"${icon//\\/\\\\}\");
nlx.Menu.Tray.setTip(\"\");
var clicks = 0;
Main.addEventListener(\"MenuClick_Missing\", function (e) {
  trace(\"record Missing\");
  if (++clicks == 1) { Main.menuType = \"frame\"; return; }
  nlx.Application.exitWithCode(37);
});
trace(\"ready\");"
  expected=$'ready\nrecord Missing\nrecord Missing'
  expected_status=37
  drive=drive_bad_input
}
drive_bad_input() {
  wait_for_trace "ready" || { fail "the movie did not get through its bad input"; return; }
  # Big's 2003 items took ids 0 to 2002; Missing is 2003. The first click calls a function
  # the movie lacks, the second goes to a label it lacks.
  menu_probe command "$title" 2003
  wait_for_trace "record Missing" || { fail "no record for Missing"; return; }
  sleep 0.3
  menu_probe command "$title" 2003
}

if [ "$version" -ge 9 ]; then cp "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$work/"; fi
declare -F "case_$case_name" >/dev/null || { echo "unknown case $case_name"; exit 2; }
"case_$case_name"
if [ "$version" -ge 9 ]; then
  printf '#movie version=%s\n#include "nlx9.as"\n%s\n' "$version" "$body" >"$work/movie.as"
else
  printf '#movie version=%s\n%s\n' "$version" "$body" >"$work/movie.as"
fi
compile_movie movie
cat >"$work/menus.json" <<JSON
{"title": "$title", $project "runtimeModules": ["$menu_module"],
 "forms": [{"name": "main", "movie": "movie.swf", "title": "$title", "centered": false,
            "x": $((10 + offset)), "y": 440, "width": 280, "height": 150}]}
JSON
pack_project menus

start_projector menus
[ -n "$drive" ] && "$drive"
finish_projector
[ -n "$check" ] && "$check"

[ "$status" = "$expected_status" ] || fail "status $status, expected $expected_status"
[ "$traced" = "$expected" ] || fail "traced lines differ: got [$traced], expected [$expected]"

[ "$failures" -eq 0 ] && echo "menus $case_name (SWF $version): ok"
[ "$failures" -eq 0 ]
