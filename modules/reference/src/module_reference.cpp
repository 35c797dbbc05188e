#include "nlx/reference/module_reference.h"

#include <iterator>
#include <string>
#include <utility>

namespace nlx::reference {

namespace {

constexpr Headless kAnswered = Headless::Answered;
constexpr Headless kReported = Headless::Reported;

// A method that is registered for compatibility and does nothing.
MethodReference quiet(std::string_view name, std::string example) {
  return {
      name,     "ignored", "nothing (`undefined`)", "Does nothing; kept so that older movies run.", std::move(example),
      kAnswered};
}

std::vector<MethodReference> applicationMethods() {
  return {
      quiet("bArray", "nlx.Application.bArray();"),
      {"createForm", "name, style, source, x, y, width, height",
       "`true`, or `false` for a name in use, a movie that cannot be loaded or fewer than seven arguments",
       "Opens a new form playing the movie file `source`. "
       "`style` is one of standard, sizeablestandard, tool, sizeabletool, dialog, noborder, transparent.",
       "nlx.Application.createForm(\"notes\", \"tool\", \"notes.swf\", 40, 40, 320, 240);", kReported},
      quiet("deleteForm", "nlx.Application.deleteForm(\"notes\");"),
      {"bringToFront", "", "nothing", "Makes the main form stay above other windows.",
       "nlx.Application.bringToFront();", kReported},
      {"delay", "milliseconds", "nothing",
       "Waits on the form's thread; the window does not repaint meanwhile. Negative counts wait 0 ms.",
       "nlx.Application.delay(250);", kAnswered},
      quiet("doEvents", "nlx.Application.doEvents();"),
      {"enableExitHandler", "", "nothing",
       "From now on the user's close requests (the close box, Alt+F4) raise `AppExit` instead of closing the "
       "form; `exit()` still quits.",
       "nlx.Application.enableExitHandler();", kReported},
      {"exit", "none, or \"ask\" and a prompt", "nothing",
       "Quits the application; with \"ask\" and a prompt only after the user chose OK in a message box.",
       "nlx.Application.exit(\"ask\", \"Leave now?\");", kAnswered},
      {"exitWithCode", "code", "nothing", "Quits with this process exit status.", "nlx.Application.exitWithCode(3);",
       kAnswered},
      {"exitWithModalResult", "text", "nothing",
       "Hides the calling form; when it was shown modally the caller receives `text`.",
       "nlx.Application.exitWithModalResult(\"ok\");", kAnswered},
      {"getCMDParams", "index", "the command-line argument at `index` (1 is the first); `\"\"` beyond the last",
       "Reads the projector's command line; index 0, the program itself, is never given.",
       "var first = nlx.Application.getCMDParams(1);", kAnswered},
      {"getEnvVar", "name", "the variable's value; `undefined` when it is unset or empty",
       "Reads the process environment.", "var home = nlx.Application.getEnvVar(\"USERPROFILE\");", kAnswered},
      {"getSecureVar", "name", "the value of the project's secure variable, or `\"nlx_notfound\"`",
       "Reads a value the projector carries enciphered (`secureVariables` of the project file).",
       "var key = nlx.Application.getSecureVar(\"licence\");", kAnswered},
      {"maximize", "", "nothing", "Maximises the calling form.", "nlx.Application.maximize();", kReported},
      {"minimize", "", "nothing",
       "Minimises the calling form, or the whole application to the tray after `minimizeToTray(\"true\")`.",
       "nlx.Application.minimize();", kReported},
      {"minimizeToTray", "\"true\" or any other text", "nothing", "Chooses whether `minimize` goes to the tray.",
       "nlx.Application.minimizeToTray(\"true\");", kReported},
      {"printVar", "text, \"true\" to show the print dialog", "nothing",
       "Prints the text in a fixed font, one line per carriage return, on the chosen or the default printer.",
       "nlx.Application.printVar(\"Total: 12\\rThank you\", \"true\");", kReported},
      {"restore", "", "nothing", "Restores every form, from the tray too.", "nlx.Application.restore();", kReported},
      {"say", "text", "nothing", "Speaks the text with the system voice and returns when it has been said.",
       "nlx.Application.say(\"Welcome\");", kReported},
      {"sendToBack", "", "nothing", "Ends `bringToFront`: the main form no longer stays above other windows.",
       "nlx.Application.sendToBack();", kReported},
      {"setEnvVar", "name, value", "nothing",
       "Sets a variable of the running process's environment (programs it starts inherit it).",
       "nlx.Application.setEnvVar(\"MODE\", \"demo\");", kAnswered},
      {"shake", "count", "nothing", "Shakes the main form `count` times.", "nlx.Application.shake(3);", kReported},
      quiet("showTips", "nlx.Application.showTips();"),
      quiet("textAreaEnhance", "nlx.Application.textAreaEnhance();"),
      {"getGlobalVar", "name", "the value of the project's global variable, or `\"nlx_notfound\"`",
       "Reads a value of `globalVariables` of the project file.",
       "var server = nlx.Application.getGlobalVar(\"server\");", kAnswered},
      {"getfilename", "", "the projector's file name without its folder", "Names the running program.",
       "var exe = nlx.Application.getfilename();", kAnswered},
      {"getfilenameUnicode", "", "as `getfilename`", "As `getfilename`.",
       "var exe = nlx.Application.getfilenameUnicode();", kAnswered},
      quiet("getfilenameUnix", "nlx.Application.getfilenameUnix();"),
      {"getisMinimized", "", "`true` while the main form is minimised, else `false`",
       "Serves the property `isMinimized`.", "if (nlx.Application.isMinimized) trace(\"minimised\");", kAnswered},
      {"getpath", "", "the projector's full file name, folder included", "Locates the running program.",
       "var exe = nlx.Application.getpath();", kAnswered},
      {"getpathUnicode", "", "as `getpath`", "As `getpath`.", "var exe = nlx.Application.getpathUnicode();", kAnswered},
      quiet("getpathUnix", "nlx.Application.getpathUnix();"),
      {"gettitle", "", "the application title: the last one set, else the project's `title`",
       "Serves the property `title` when it is read.", "trace(nlx.Application.title);", kAnswered},
      {"settitle", "title", "nothing", "Serves the property `title` when it is written: renames the main form.",
       "nlx.Application.title = \"Invoice 12\";", kAnswered},
      {"getFormNames", "", "an array of the names of the open forms, in the order they were made", "Lists the forms.",
       "var names = nlx.Application.getFormNames();", kAnswered},
      {"switchFullScreen", "\"true\" or \"false\"", "nothing",
       "Enters or leaves full screen with the main form; any other text does nothing.",
       "nlx.Application.switchFullScreen(\"true\");", kReported},
  };
}

std::vector<MethodReference> kioskMethods() {
  struct Lockable {
    std::string_view disable, enable, what;
  };
  // Key combinations the lock library's hook swallows, then the shell's own parts.
  static constexpr Lockable lockables[] = {
      {"disableAltEsc", "enableAltEsc", "Alt+Esc"},
      {"disableAltF4", "enableAltF4", "Alt+F4"},
      {"disableAltTab", "enableAltTab", "Alt+Tab"},
      {"disableAppKey", "enableAppKey", "the application (menu) key"},
      {"disableCtrlAltDel", "enableCtrlAltDel", "Ctrl+Alt+Del (with the login screen installed only)"},
      {"disableCtrlEsc", "enableCtrlEsc", "Ctrl+Esc"},
      {"disableRMouseButton", "enableRMouseButton", "the right mouse button"},
      {"disableWinKey", "enableWinKey", "the Windows keys"},
      {"disableWindowsDesktop", "enableWindowsDesktop", "the desktop and its icons"},
      {"disableWindowsStartButton", "enableWindowsStartButton", "the Start button"},
      {"disableWindowsTaskbar", "enableWindowsTaskbar", "the taskbar"},
  };
  std::vector<MethodReference> methods;
  // The order of registration: the keys' disable then enable, the shell parts' the same.
  const auto add = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      methods.push_back({lockables[i].disable, "", "nothing", "Blocks " + std::string(lockables[i].what) + ".",
                         "nlx.Application.Kiosk." + std::string(lockables[i].disable) + "();", kReported});
    for (size_t i = from; i < to; ++i)
      methods.push_back({lockables[i].enable, "", "nothing", "Gives " + std::string(lockables[i].what) + " back.",
                         "nlx.Application.Kiosk." + std::string(lockables[i].enable) + "();", kReported});
  };
  add(0, 8);
  add(8, std::size(lockables));
  methods.push_back({"installLoginScreen", "", "nothing",
                     "Installs the lock library's login-screen part, which `disableCtrlAltDel` needs.",
                     "nlx.Application.Kiosk.installLoginScreen();", kReported});
  methods.push_back({"uninstallLoginScreen", "", "nothing", "Removes what `installLoginScreen` installed.",
                     "nlx.Application.Kiosk.uninstallLoginScreen();", kReported});
  return methods;
}

}  // namespace

const std::vector<ModuleReference>& builtInModules() {
  static const std::vector<ModuleReference> modules = [] {
    std::vector<ModuleReference> list;
    list.push_back({"nlx.Application", "every project",
                    "The application as a whole: quitting and exit codes, the command line and environment, the "
                    "project's variables, forms, the main form's placement, printing and speech.",
                    applicationMethods()});
    list.push_back({"nlx.Application.Kiosk", "kiosk projects (`\"kind\": \"kiosk\"`)",
                    "Locks the desktop while a kiosk runs; see kiosk.md.", kioskMethods()});
    list.push_back(
        {"nlx.Application.Library",
         "every project",
         "The files the project carries under `namedFiles`, written to disk or read as text.",
         {
             {"extractAllToDir", "folder", "nothing",
              "Writes every carried file into `folder` under its own name; names holding `\\`, `/`, `:` or "
              "being `.` or `..` are skipped.",
              "nlx.Application.Library.extractAllToDir(nlx.System.Paths.temp);", kAnswered},
             {"extractAllToExecPath", "", "nothing", "The same into the projector's current directory.",
              "nlx.Application.Library.extractAllToExecPath();", kAnswered},
             {"extractToExecPath", "name, fileName", "nothing",
              "Writes one carried file as `fileName` in the projector's current directory.",
              "nlx.Application.Library.extractToExecPath(\"readme\", \"readme.txt\");", kAnswered},
             {"extractToFile", "name, path", "nothing", "Writes one carried file to `path`.",
              "nlx.Application.Library.extractToFile(\"readme\", \"C:\\\\Temp\\\\readme.txt\");", kAnswered},
             {"extractToVar", "name", "the file's bytes as a string, one character a byte, up to the first zero byte",
              "Reads a carried file; a name not carried gives the empty string.",
              "var text = nlx.Application.Library.extractToVar(\"readme\");", kAnswered},
         }});
    list.push_back({"nlx.Application.Screensaver",
                    "screen-saver projects (`\"kind\": \"screensaver\"`)",
                    "How a running screen saver ends.",
                    {
                        {"mouseMoveExits", "\"true\" or any other text", "nothing",
                         "Chooses whether moving the pointer (and left clicks) ends the saver; at first it does.",
                         "nlx.Application.Screensaver.mouseMoveExits(\"false\");", kReported},
                        {"keyPressExits", "\"true\" or any other text", "nothing",
                         "Chooses whether pressing a key ends the saver; at first it does not.",
                         "nlx.Application.Screensaver.keyPressExits(\"true\");", kReported},
                    }});
    list.push_back({"nlx.Application.Timer",
                    "every project",
                    "Numbered one-shot and periodic timers; each tick calls `onAppTimer<id>(count)` and raises "
                    "`Timer<id>` with `count` (see timer.md).",
                    {
                        {"start", "id, interval in ms, periodic", "nothing",
                         "Starts timer `id`; only the text `false` makes a one-shot timer. An id in use is "
                         "restarted.",
                         "nlx.Application.Timer.start(1, 500, true);", kAnswered},
                        {"stop", "id", "nothing", "Stops timer `id`.", "nlx.Application.Timer.stop(1);", kAnswered},
                        {"stopAll", "", "nothing", "Stops every timer of the application.",
                         "nlx.Application.Timer.stopAll();", kAnswered},
                    }});
    return list;
  }();
  return modules;
}

const ModuleReference* findModule(std::string_view fullName) {
  for (const ModuleReference& module : builtInModules())
    if (module.fullName == fullName) return &module;
  return nullptr;
}

const MethodReference* findMethod(std::string_view moduleFullName, std::string_view name) {
  const ModuleReference* module = findModule(moduleFullName);
  if (module == nullptr) return nullptr;
  for (const MethodReference& method : module->methods)
    if (method.name == name) return &method;
  return nullptr;
}

}  // namespace nlx::reference
