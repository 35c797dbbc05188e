// The runtime: the composition root the entry point builds. It owns everything a
// projector runs on: the settings record and its title and kind, the forms (one set,
// found by id and by window), the command bridge, the built-in modules and their hosts,
// the control code's use and the temporary folder. It hands each part what it needs by
// reference, runs the start-up sequence and tears everything down in a fixed order.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <unknwn.h>

#include "nlx/application/application_module.h"
#include "nlx/bridge/command_bridge.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/form_set.h"
#include "nlx/kiosk/kiosk_module.h"
#include "nlx/kiosk/lock_library.h"
#include "nlx/library/library_module.h"
#include "nlx/menus/application_menus.h"
#include "nlx/record/settings_record.h"
#include "nlx/runtime/record_carried_files.h"
#include "nlx/runtime/runtime_application_host.h"
#include "nlx/runtime/runtime_timer_host.h"
#include "nlx/runtime/screensaver_host.h"
#include "nlx/runtime/splash_window.h"
#include "nlx/screensaver/screensaver_command_line.h"
#include "nlx/screensaver/screensaver_module.h"
#include "nlx/timer/timer_module.h"

struct ITaskbarList;

namespace nlx::runtime {

// Window class of every form window.
inline constexpr wchar_t kFormWindowClass[] = L"NLXFERN3WINDOW";
// Looked for in the current directory when the executable carries no record.
inline constexpr char16_t kFallbackRecordFile[] = u"~~~~,~f3.exe";
// The answer for a variable the record does not hold.
inline constexpr char16_t kNotFound[] = u"nlx_notfound";

class ProjectorApp;

// What forms ask of the application: the project kind, the splash of a transparent main
// form, the end of the application, the command bridge, the application's menus and tray
// icon, and minimising.
class RuntimeFormHost : public forms::FormHost {
 public:
  explicit RuntimeFormHost(ProjectorApp& app) : app_(app) {}
  bool isScreensaverProject() override;
  bool isKioskProject() override;
  void runSplash() override;
  bool applicationEnding() override;
  std::u16string handleFlashCall(std::u16string_view request) override;
  void unregisterForm(uint32_t id) override;
  void mainWindowDestroyed() override;
  // Ends the loops running on the main thread (menu loops, message boxes, modal forms,
  // drags) and the outer one.
  void mainFormClosed() override;
  menus::ApplicationMenus* applicationMenus() override;
  forms::Form* mainForm() override;
  bool minimiseApplication(uint32_t formId) override;
  void mainWindowRestored() override;

 private:
  ProjectorApp& app_;
};

class ProjectorApp {
 public:
  // Hands the bridge its form set; COM and the taskbar list are set up.
  ProjectorApp();
  // Runs shutDown, then releases COM.
  ~ProjectorApp();
  ProjectorApp(const ProjectorApp&) = delete;
  ProjectorApp& operator=(const ProjectorApp&) = delete;

  // The start-up sequence; false at the first step that fails. A screen-saver project
  // follows the screen-saver command given before (full screen, preview or settings);
  // its host window then takes the place of `hostWindow`.
  bool initialise(HINSTANCE instanceHandle, HWND hostWindow);
  void setScreensaverCommand(const screensaver::ScreensaverCommand& command) { screensaverCommand_ = command; }
  // A preview whose window has gone ends the run.
  bool previewHostGone() const { return screensaverHost_.previewHostGone(); }
  // Replaces start-up's loading of the player control (BIN 135). Tests of the forms' own
  // behaviour keep the placeholder control with a loader that answers true; null restores
  // the real one.
  using ControlCodeLoader = bool (*)();
  void setControlCodeLoader(ControlCodeLoader loader) { controlCodeLoader_ = loader; }
  // Reads the record appended to the file at `path`; false (and an empty record) otherwise.
  bool loadSettingsRecord(const std::u16string& path);
  std::u16string getModulePath() const;
  bool promptForPassword();
  bool applyTitleAndMode();
  bool registerBuiltInModules();
  bool createFormsFromSettings(HWND hostWindow);
  // A form made at run time from a movie file; false for a name already registered, an
  // unreadable file or a failed creation (the form is then gone again, its id used up).
  bool createForm(const std::u16string& name, const std::u16string& styleName, const std::u16string& sourcePath,
                  int32_t x, int32_t y, int32_t width, int32_t height);
  // The splash window; a transparent main form runs it before it shows itself. Always
  // true: a splash that cannot be shown is left out.
  bool showSplash();
  // A movie sent the command `request`: the first command of the main form's movie past
  // the library's handshake hands it the splash's notice.
  void noteCommand(std::u16string_view request);
  const SplashWindow& splash() const { return splash_; }
  bool createTempFolder();
  void removeTempFolder();
  bool extractRuntimeModules();

  // 1 screen saver, 2 kiosk, 0 ordinary.
  int projectMode() const;
  void requestExit(int code);
  void closeMainForm();
  // Minimises the form `formId` (every form for 0, the main form's id), or the whole
  // application into the tray when the movie asked for that; then the main form's movie
  // hears the minimise. True when the application went to the tray.
  bool minimise(uint32_t formId);
  void setMinimiseToTray(bool toTray) { minimiseToTray_ = toTray; }
  bool minimiseToTray() const { return minimiseToTray_; }
  // Restores every form, from the taskbar or from the tray; the tray icon stays.
  void restoreAll();
  // showInTaskbar false: the main window has no taskbar button, also once it is shown
  // again after minimising or the tray.
  void keepMainFormOutOfTaskbar();
  menus::ApplicationMenus& applicationMenus() { return applicationMenus_; }
  void bringMainFormToFront();
  void releaseMainFormFromFront();
  // Releases what the start-up created, in this order, also after a start-up that
  // failed half-way; safe to run again:
  //  0. the timers stop and the splash goes, so no tick or notice reaches a form that
  //     is going;
  //  1. the forms, newest first, while the control code they play in is still loaded and
  //     the bridge can still take their last calls;
  //  2. the modules: the command thread stops polling, the runtime-module libraries are
  //     unloaded and the built-in modules leave the bridge and release their methods;
  //     the lock library puts back what it changed and is unloaded; a full-screen
  //     saver's host window goes;
  //  3. the bridge: its registries emptied, no longer ready;
  //  4. the control code;
  //  5. the temporary folder, which held the modules' and movies' files.
  // The tray icon goes first of all, before the window it belongs to; the application's
  // menus after the forms.
  void shutDown();
  void deleteAllForms();

  // Deciphered values of the record's variables, or "nlx_notfound".
  std::u16string globalVariable(const std::u16string& name) const;
  std::u16string secureVariable(const std::u16string& name) const;

  // What the message loop needs to know about the main form.
  bool hasMainForm() const;
  HWND mainFormWindow() const;
  bool mainFormCloseFinished() const;
  void hideMainForm();
  forms::Form* mainForm() const { return mainForm_; }
  forms::FormSet& forms() { return forms_; }
  const forms::FormSet& forms() const { return forms_; }
  // The id the next form gets: ids start at 0 and are never reused.
  uint32_t nextFormId() const { return formCounter_; }
  bridge::CommandBridge& bridge() { return bridge_; }
  forms::FormHost& formHost() { return *formHostInUse_; }
  // The host the forms made from now on get instead of the runtime's own (borrowed; a
  // test of the forms' side records what they ask).
  void replaceFormHost(forms::FormHost& host) { formHostInUse_ = &host; }
  application::ApplicationModule& applicationModule() { return applicationModule_; }
  library::LibraryModule& libraryModule() { return libraryModule_; }
  timer::TimerModule& timerModule() { return timerModule_; }
  kiosk::KioskModule& kioskModule() { return kioskModule_; }
  const kiosk::LockLibrary& lockLibrary() const { return lockLibrary_; }
  bool isScreensaverProject() const { return screensaverProject_; }
  bool isKioskProject() const { return kioskProject_; }

  int exitCode() const { return exitCode_; }

  HINSTANCE instanceHandle() const { return instanceHandle_; }
  const record::SettingsRecord& settings() const { return settings_; }
  // The record's title until a movie sets another.
  const std::u16string& applicationTitle() const { return applicationTitle_; }
  void setApplicationTitle(const std::u16string& title) { applicationTitle_ = title; }
  const std::u16string& temporaryFolder() const { return temporaryFolder_; }
  const std::u16string& startDirectory() const { return currentDirectory_; }

 private:
  // Start-up steps: the player control and its use by every form, runtime modules, menus,
  // the voice, the ready flag.
  bool loadFlashControlCode();
  void loadRuntimeModules();
  void createApplicationMenus();
  void createSpeechVoice();
  void setBridgeReady();
  void removeTrayIcon();
  // The shutdown's steps 2 to 4.
  void releaseModules();
  void emptyBridge();
  void unloadFlashControlCode();

  void registerFormWindowClass();
  // The screen-saver command of a screen-saver project: false when it cannot be followed.
  bool prepareScreensaver(HWND* hostWindow);
  void takeProjectKind();
  std::u16string flashVarsText() const;
  void takeMainFormOutOfTaskbar();
  void addStartupTrayIcon();

  HINSTANCE instanceHandle_ = nullptr;
  std::u16string currentDirectory_;
  std::u16string temporaryFolder_;
  std::u16string applicationTitle_;
  bool screensaverProject_ = false;
  bool kioskProject_ = false;
  int exitCode_ = 0;
  record::SettingsRecord settings_;
  bool comInitialised_ = false;
  ITaskbarList* taskbarList_ = nullptr;
  ControlCodeLoader controlCodeLoader_ = nullptr;
  bool controlCodeLoaded_ = false;
  bool minimiseToTray_ = false;
  HWND taskbarOwner_ = nullptr;               // the hidden owner that keeps the main form out of the taskbar
  menus::ApplicationMenus applicationMenus_;  // outlives the forms that use it

  // Declared in the order they depend on each other, so that even without shutDown the
  // members go in its order: the forms before the modules, the modules before the bridge.
  bridge::CommandBridge bridge_;
  RecordCarriedFiles carriedFiles_{settings_};
  library::LibraryModule libraryModule_{&carriedFiles_};
  RuntimeApplicationHost applicationHost_{*this};
  application::ApplicationModule applicationModule_{&applicationHost_};
  RuntimeFormHost formHost_{*this};
  forms::FormHost* formHostInUse_ = &formHost_;
  uint32_t formCounter_ = 0;
  ScreensaverHost screensaverHost_;  // declared before the forms: they are made inside its window
  forms::FormSet forms_;             // closed forms stay until shutdown
  // Declared after the forms, so it goes first: its timers stop before any form goes.
  RuntimeTimerHost timerHost_{forms_};
  timer::TimerModule timerModule_{&timerHost_};
  // The lock library goes after the modules and before the temporary folder it lies in.
  kiosk::LockLibrary lockLibrary_{temporaryFolder_};
  kiosk::KioskModule kioskModule_{lockLibrary_};
  screensaver::ScreensaverModule screensaverModule_;
  screensaver::ScreensaverCommand screensaverCommand_;
  forms::Form* mainForm_ = nullptr;
  SplashWindow splash_;  // tells the main form: released before the forms go
};

// The process entry point's work: builds the runtime, runs start-up, message loop and
// shutdown, and answers the process exit status: -1 when the start-up fails. Everything
// is torn down before it returns. `prepare`, when given, sees the runtime before its
// start-up (a benchmark registers its module there).
int runProjector(HINSTANCE instanceHandle, void (*prepare)(ProjectorApp& app) = nullptr);

}  // namespace nlx::runtime
