#include "nlx/runtime/projector_app.h"

#include <cstdio>
#include <objbase.h>
#include <shobjidl.h>

#include "nlx/bridge/leading_integer.h"
#include "nlx/flash/control_code.h"
#include "nlx/flash/kit_form_control.h"
#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/window_styles.h"
#include "nlx/lock/restore_note.h"
#include "nlx/platform/nested_loops.h"
#include "nlx/platform/paths.h"
#include "nlx/record/form_definition.h"
#include "nlx/runtime/password_prompt.h"
#include "nlx/temp/carried_files.h"
#include "nlx/temp/temporary_folder.h"
#include "nlx/wire/command_request.h"
#include "resource_ids.h"

namespace nlx::runtime {
namespace {

constexpr int kFormMenuResource = 142;  // no such menu exists: form windows get none

WNDPROC formWindowProcedure() { return &forms::Form::formWindowProc; }

// The FlashVars of one form. A movie of SWF 9 and above plays without the script
// library, so nothing patches its form id into it: its library reads the id from the
// FlashVar nlxformid instead, and takes 000000 without one. Every other form of such a
// movie gets that FlashVar, or its commands would run as the main form's.
std::u16string formFlashVars(const std::u16string& globalVariables, uint32_t id,
                             const record::FormDefinition& definition) {
  if (id == 0 || definition.movieSwfVersion() < 9) return globalVariables;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.6u", id);
  std::u16string text = globalVariables;
  if (!text.empty()) text += u'&';
  text += u"nlxformid=";
  for (const char* c = digits; *c != 0; ++c) text.push_back(static_cast<char16_t>(*c));
  return text;
}

}  // namespace

bool RuntimeFormHost::isScreensaverProject() { return app_.isScreensaverProject(); }
bool RuntimeFormHost::isKioskProject() { return app_.isKioskProject(); }
void RuntimeFormHost::runSplash() { app_.showSplash(); }
bool RuntimeFormHost::applicationEnding() { return app_.mainFormCloseFinished(); }
std::u16string RuntimeFormHost::handleFlashCall(std::u16string_view request) {
  std::u16string answer = app_.bridge().handleFlashCall(request);
  app_.noteCommand(request);
  return answer;
}
// A closed form's timers stop with it: their ticks would find no form.
void RuntimeFormHost::unregisterForm(uint32_t id) {
  app_.timerModule().stopTimersOfForm(id);
  app_.forms().close(id);
}
void RuntimeFormHost::mainFormClosed() { platform::endThreadMessageLoops(app_.exitCode()); }
menus::ApplicationMenus* RuntimeFormHost::applicationMenus() { return &app_.applicationMenus(); }
forms::Form* RuntimeFormHost::mainForm() { return app_.mainForm(); }
bool RuntimeFormHost::minimiseApplication(uint32_t formId) { return app_.minimise(formId); }
void RuntimeFormHost::mainWindowRestored() { app_.keepMainFormOutOfTaskbar(); }
// The runtime-module libraries go with the main window: nothing may poll or call them
// once the window their movies answered to is gone.
void RuntimeFormHost::mainWindowDestroyed() {
  app_.bridge().stopCommandThread();
  app_.bridge().unloadRuntimeModules();
}

ProjectorApp::ProjectorApp() {
  bridge_.useFormDirectory(&forms_);
  comInitialised_ = SUCCEEDED(CoInitialize(nullptr));
  ITaskbarList* taskbar = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList,
                                 reinterpret_cast<void**>(&taskbar))) &&
      taskbar != nullptr) {
    taskbarList_ = taskbar;
    taskbarList_->HrInit();
  }
}

ProjectorApp::~ProjectorApp() {
  shutDown();
  bridge_.useFormDirectory(nullptr);
  if (taskbarList_ != nullptr) taskbarList_->Release();
  taskbarList_ = nullptr;
  if (comInitialised_) CoUninitialize();
}

bool ProjectorApp::initialise(HINSTANCE instanceHandle, HWND hostWindow) {
  instanceHandle_ = instanceHandle;
  currentDirectory_ = platform::getCurrentDirectory();
  flash::removeStaleCodeFiles();  // what runs that ended without unloading left behind
  // A kiosk that was killed left the taskbar hidden or the policy values set: whatever
  // kind this project is, the desktop comes back first.
  lock::restoreAfterEndedRuns();

  if (!loadSettingsRecord(getModulePath())) {
    std::u16string fallback = currentDirectory_;
    if (fallback.empty() || fallback.back() != u'\\') fallback += u'\\';
    fallback += kFallbackRecordFile;
    if (!loadSettingsRecord(fallback)) return false;
  }
  takeProjectKind();
  if (screensaverProject_) {
    if (screensaverCommand_.request == screensaver::ScreensaverRequest::Invalid) return false;
    // Asked for the settings: the dialog is the whole run.
    if (screensaverCommand_.request == screensaver::ScreensaverRequest::Configure) {
      screensaverHost_.runConfigureDialog(instanceHandle_, screensaverCommand_);
      return true;
    }
  }
  registerFormWindowClass();
  // The control's code reaches the disk only once the password is given, and only inside
  // the run's own folder, which goes with the run.
  if (settings_.passwordRequired && !promptForPassword()) return false;
  if (!createTempFolder()) return false;
  if (!loadFlashControlCode()) return false;
  if (!extractRuntimeModules()) return false;
  loadRuntimeModules();
  createApplicationMenus();
  applyTitleAndMode();
  if (!registerBuiltInModules()) return false;
  // The full-screen host comes after the password prompt, which it would cover.
  if (screensaverProject_ && !prepareScreensaver(&hostWindow)) return false;
  if (!createFormsFromSettings(hostWindow)) return false;
  createSpeechVoice();
  setBridgeReady();
  if (mainForm_ != nullptr) screensaverHost_.focusMovie(mainForm_->getControlWindow());
  return true;
}

bool ProjectorApp::prepareScreensaver(HWND* hostWindow) {
  screensaverHost_.onInput([this] { requestExit(0); });
  if (!screensaverHost_.prepare(screensaverCommand_, instanceHandle_)) return false;
  if (screensaverHost_.hostWindow() != nullptr) *hostWindow = screensaverHost_.hostWindow();
  return true;
}

bool ProjectorApp::loadSettingsRecord(const std::u16string& path) {
  return !path.empty() && record::loadSettingsRecord(path, settings_);
}

std::u16string ProjectorApp::getModulePath() const { return platform::getModulePath(instanceHandle_); }

void ProjectorApp::takeProjectKind() {
  if (settings_.projectKind == static_cast<int32_t>(record::ProjectKind::Screensaver)) screensaverProject_ = true;
  if (settings_.projectKind == static_cast<int32_t>(record::ProjectKind::Kiosk)) kioskProject_ = true;
}

void ProjectorApp::registerFormWindowClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = formWindowProcedure();
  windowClass.hInstance = instanceHandle_;
  windowClass.hIcon = LoadIconW(instanceHandle_, MAKEINTRESOURCEW(NLX_ICON_APPLICATION));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszMenuName = MAKEINTRESOURCEW(kFormMenuResource);
  windowClass.lpszClassName = kFormWindowClass;
  RegisterClassExW(&windowClass);  // a second registration in the same process may fail harmlessly
}

bool ProjectorApp::promptForPassword() {
  return runtime::promptForPassword(instanceHandle_, settings_.title, settings_.password);
}

bool ProjectorApp::applyTitleAndMode() {
  applicationTitle_ = settings_.title;
  if (hasMainForm()) SetWindowTextW(mainFormWindow(), reinterpret_cast<const wchar_t*>(applicationTitle_.c_str()));
  takeProjectKind();
  return true;
}

int ProjectorApp::projectMode() const {
  if (screensaverProject_) return 1;
  if (kioskProject_) return 2;
  return 0;
}

// The movie's own request to quit closes the main form the way WM_CLOSE does without an
// exit handler. Sent as WM_CLOSE it would reach the exit handler, which only tells the
// movie: a movie that enabled it could then never end, and one answering the event by
// exiting again would go round until its calls nest too deep.
void ProjectorApp::requestExit(int code) {
  exitCode_ = code;
  closeMainForm();
}

void ProjectorApp::bringMainFormToFront() {
  if (hasMainForm()) SetWindowPos(mainFormWindow(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void ProjectorApp::releaseMainFormFromFront() {
  if (hasMainForm())
    SetWindowPos(mainFormWindow(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void ProjectorApp::hideMainForm() {
  if (hasMainForm()) ShowWindow(mainFormWindow(), SW_HIDE);
}

std::u16string ProjectorApp::globalVariable(const std::u16string& name) const {
  const record::ProtectedString* value = settings_.findGlobalVariable(name);
  return value != nullptr ? value->value() : std::u16string(kNotFound);
}

std::u16string ProjectorApp::secureVariable(const std::u16string& name) const {
  const record::ProtectedString* value = settings_.findSecureVariable(name);
  return value != nullptr ? value->value() : std::u16string(kNotFound);
}

// ---- Forms ----------------------------------------------------------------------------

std::u16string ProjectorApp::flashVarsText() const {
  std::u16string text;
  for (const auto& [name, value] : settings_.globalVariables) {  // ascending names
    if (!text.empty()) text += u'&';
    text += name + u"=" + value->value();
  }
  return text;
}

bool ProjectorApp::createFormsFromSettings(HWND hostWindow) {
  const std::u16string flashVars = flashVarsText();
  for (const auto& definition : settings_.forms) {
    HWND owner = mainForm_ != nullptr ? mainForm_->formWindow() : nullptr;
    const uint32_t id = formCounter_++;
    forms::Form* form =
        forms_.add(std::make_unique<forms::Form>(*formHostInUse_, id, owner, instanceHandle_, hostWindow));
    const std::u16string formVars = formFlashVars(flashVars, id, *definition);
    if (!formVars.empty()) form->setFlashVars(formVars);
    if (id == 0) mainForm_ = form;
    // A failed form stays in the set; shutdown releases it.
    if (!form->createFormSequence(instanceHandle_, *definition, temporaryFolder_)) return false;
  }
  if (mainForm_ != nullptr) {
    if (!settings_.showInTaskbar) takeMainFormOutOfTaskbar();
    if (settings_.trayIconAtStart) addStartupTrayIcon();
  }
  return true;
}

void ProjectorApp::takeMainFormOutOfTaskbar() {
  HWND window = mainForm_->formWindow();
  if (mainForm_->transparent || (mainForm_->flags() & forms::form_flag::kNoBorder)) {
    ShowWindow(window, SW_HIDE);
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    ShowWindow(window, SW_SHOW);
  } else {
    keepMainFormOutOfTaskbar();
  }
}

bool ProjectorApp::createForm(const std::u16string& name, const std::u16string& styleName,
                              const std::u16string& sourcePath, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (forms_.findReachableByName(name) != nullptr) return false;
  const uint32_t id = formCounter_++;
  auto form = std::make_unique<forms::Form>(
      *formHostInUse_, id, mainForm_ != nullptr ? mainForm_->formWindow() : nullptr, instanceHandle_, nullptr);
  record::FormDefinition definition;
  definition.name = name;
  definition.x = x;
  definition.y = y;
  definition.width = width;
  definition.height = height;
  const forms::StyleChoice style = forms::styleFromName(styleName);
  definition.windowMode = style.windowMode;
  definition.borderStyle = style.borderStyle;
  definition.popupFrame = false;
  definition.showMaxButton = definition.showMinButton = definition.showSysButton = true;
  definition.scaleToWindow = true;
  definition.visible = true;
  definition.alpha = 255;
  definition.altF4Closes = true;
  if (!definition.loadMovieFile(sourcePath)) return false;             // the id stays used
  const std::u16string formVars = formFlashVars(u"", id, definition);  // only start-up forms get the globals
  if (!formVars.empty()) form->setFlashVars(formVars);

  forms::Form* created = forms_.add(std::move(form));
  if (created->createFormSequence(instanceHandle_, definition, temporaryFolder_)) return true;
  // Nothing may find the failed form any more: out of the set, then gone.
  forms_.destroy(id);
  return false;
}

// Each form leaves the set before it is destroyed, so nothing looks it up meanwhile.
void ProjectorApp::deleteAllForms() {
  mainForm_ = nullptr;
  forms_.destroyAll();
}

void ProjectorApp::closeMainForm() {
  if (mainForm_ != nullptr) mainForm_->requestClose();
}

bool ProjectorApp::hasMainForm() const { return mainForm_ != nullptr; }
HWND ProjectorApp::mainFormWindow() const { return mainForm_ != nullptr ? mainForm_->formWindow() : nullptr; }
bool ProjectorApp::mainFormCloseFinished() const { return mainForm_ != nullptr && mainForm_->closeFinished(); }

bool ProjectorApp::createTempFolder() { return temp::createTemporaryFolder(&temporaryFolder_); }

// Forgets the folder once removed, so the second shutdown at process exit finds nothing
// to do.
void ProjectorApp::removeTempFolder() {
  temp::removeTemporaryFolder(temporaryFolder_);
  temporaryFolder_.clear();
}

bool ProjectorApp::extractRuntimeModules() { return temp::extractRuntimeModules(settings_, temporaryFolder_); }

void ProjectorApp::shutDown() {
  timerModule_.stopAll();
  splash_.release();
  removeTrayIcon();
  deleteAllForms();
  applicationMenus_.destroy();
  // Only now: an owner takes the windows it owns with it.
  if (taskbarOwner_ != nullptr) DestroyWindow(taskbarOwner_);
  taskbarOwner_ = nullptr;
  releaseModules();
  emptyBridge();
  unloadFlashControlCode();
  removeTempFolder();
}

// ---- The player control, the command bridge and its modules -------------------------

bool ProjectorApp::loadFlashControlCode() {
  if (controlCodeLoader_ != nullptr) return controlCodeLoader_();
  if (!flash::loadControlCode(temporaryFolder_)) return false;
  controlCodeLoaded_ = true;
  flash::useKitFormControls();
  return true;
}

// Only what this runtime loaded: a test's own loader keeps its code.
void ProjectorApp::unloadFlashControlCode() {
  if (controlCodeLoaded_) flash::unloadControlCode();
  controlCodeLoaded_ = false;
}

// A record without runtime modules is the common case, so a folder without any is no
// failure of the start-up; a module that fails to load is left out, as the bridge does.
// When the temporary folder gives none, the folder the executable lies in is tried, never
// the current directory: whoever starts the projector chooses that one, and a library
// planted there would run inside it.
void ProjectorApp::loadRuntimeModules() {
  if (bridge_.loadRuntimeModules(temporaryFolder_)) return;
  const std::u16string executable = platform::getModulePath(nullptr);
  const size_t slash = executable.rfind(u'\\');
  if (slash != std::u16string::npos) bridge_.loadRuntimeModules(executable.substr(0, slash));
}

// The built-in modules in their fixed order: Application, Kiosk (kiosk projects only),
// Library, Screensaver (screen-saver projects only), Timer. The Kiosk module loads the
// lock library as it registers: without it a kiosk project does not start.
bool ProjectorApp::registerBuiltInModules() {
  sdk::PluginModule* const modules[] = {&applicationModule_, kioskProject_ ? &kioskModule_ : nullptr, &libraryModule_,
                                        screensaverProject_ ? &screensaverModule_ : nullptr, &timerModule_};
  for (sdk::PluginModule* module : modules) {
    if (module == nullptr) continue;
    if (!module->registerMethods()) return false;
    bridge_.registerModule(module->name, module);
  }
  return true;
}

void ProjectorApp::setBridgeReady() { bridge_.setReady(true); }

// The command thread stops first, so no poll() runs into a module that is going.
void ProjectorApp::releaseModules() {
  bridge_.stopCommandThread();
  bridge_.unloadRuntimeModules();
  sdk::PluginModule* const builtIn[] = {&applicationModule_, &kioskModule_, &libraryModule_, &screensaverModule_,
                                        &timerModule_};
  for (sdk::PluginModule* module : builtIn) {
    bridge_.unregisterModule(module->name, module);
    module->releaseMethods();
  }
  // Every exit comes through here: the desktop is given back before the library goes.
  lockLibrary_.unload();
  screensaverHost_.release();
}

void ProjectorApp::emptyBridge() {
  bridge_.setReady(false);
  bridge_.unloadRuntimeModules();  // empties the registries; nothing is left to unload
}

// ---- The splash ------------------------------------------------------------------------

bool ProjectorApp::showSplash() {
  if (!settings_.splashEnabled || mainForm_ == nullptr) return true;
  std::vector<uint8_t> image;
  if (!settings_.splashBitmap(image)) return true;  // none stored, or damaged: no splash
  const int width = settings_.splashWidth, height = settings_.splashHeight;
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
  if (!splash_.display(image.data(), image.size(), settings_.splashDuration, mainForm_->formWindow(), instanceHandle_,
                       x, y, width, height, mainForm_))
    return true;
  splash_.waitUntilClosed();
  return true;
}

// The library's own handshake commands come before the movie is loaded; a script of
// version 3 announces with nlx.flash9ready that it can take calls.
void ProjectorApp::noteCommand(std::u16string_view request) {
  // Only a waiting notice needs to know who called and what: every other command goes
  // without a second split.
  if (!splash_.noticePending()) return;
  const wire::CommandRequest parts = wire::splitCommandRequest(request);
  if (bridge::formIdOfText(parts.formIdText) != 0) return;
  const std::u16string_view name = parts.name;
  if (name == u"nlx.hasEI" || name == u"nlx.initialise" || name == u"nlx.initforms" || name == u"nlx.initppsv") return;
  splash_.deliverNotice();
}

// ---- Menus, the tray icon, minimising ---------------------------------------------------

// Menus that cannot be made leave the tray and context menus out; the start-up goes on.
void ProjectorApp::createApplicationMenus() {
  applicationMenus_.create();
  std::vector<uint8_t> customIcon;
  if (!settings_.trayIcon(customIcon)) customIcon.clear();
  applicationMenus_.trayIcon().configure(LoadIconW(instanceHandle_, MAKEINTRESOURCEW(NLX_ICON_APPLICATION)),
                                         std::move(customIcon), temporaryFolder_);
}

void ProjectorApp::removeTrayIcon() { applicationMenus_.trayIcon().remove(); }

void ProjectorApp::addStartupTrayIcon() { applicationMenus_.trayIcon().addAtStart(mainForm_->formWindow()); }

bool ProjectorApp::minimise(uint32_t formId) {
  if (minimiseToTray_ && mainForm_ != nullptr) {
    HWND window = mainForm_->formWindow();
    if (!applicationMenus_.trayIcon().putInTray(window)) {
      MessageBoxW(GetDesktopWindow(), L"Unable to Set Tray Icon", L"ERROR", MB_OK);
      return false;
    }
    ShowWindow(window, SW_MINIMIZE);
    ShowWindow(window, SW_HIDE);
    mainForm_->raiseMinimize();
    return true;
  }
  // The main form's own minimise already tells its movie that the application went.
  if (formId == 0) {
    if (mainForm_ != nullptr) mainForm_->minimize();
    return false;
  }
  if (sdk::FormBase* form = forms_.findForm(formId)) form->minimize();
  if (mainForm_ != nullptr) {
    mainForm_->raiseScriptEvent(u"onAppMinimize", u"true", u"");
    mainForm_->raiseScriptEvent(u"nlx.__dispatchEvent", u"AppMinimize{}Application{}{}status<{f}>true", u"{}");
  }
  return false;
}

// Each form's restore tells its movie; the main form's also tells it that the
// application came back.
void ProjectorApp::restoreAll() {
  for (const auto& [id, form] : forms_.reachableForms()) form->restore();
  keepMainFormOutOfTaskbar();
}

// A window with an owner gets no taskbar button from any shell; the owner is a hidden
// window of its own, so the main form keeps behaving as a top-level window. The shell
// looks again when the window is shown, so a shown window is hidden around the change.
void ProjectorApp::keepMainFormOutOfTaskbar() {
  if (mainForm_ == nullptr || settings_.showInTaskbar) return;
  HWND window = mainForm_->formWindow();
  // A child window (a screen saver's preview) has no button and no owner to change.
  const bool topLevel = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0;
  if (topLevel && !mainForm_->transparent && !(mainForm_->flags() & forms::form_flag::kNoBorder) &&
      GetWindow(window, GW_OWNER) == nullptr) {
    if (taskbarOwner_ == nullptr)
      taskbarOwner_ =
          CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instanceHandle_, nullptr);
    if (taskbarOwner_ != nullptr) {
      const bool shown = IsWindowVisible(window) != FALSE;
      if (shown) ShowWindow(window, SW_HIDE);
      SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(taskbarOwner_));
      if (shown) ShowWindow(window, SW_SHOWNA);
    }
  }
  if (taskbarList_ != nullptr) taskbarList_->DeleteTab(window);
}

// ---- Steps whose subsystems come later ------------------------------------------------
// Each keeps its place in the sequence above and answers success until its subsystem
// exists: speech.

void ProjectorApp::createSpeechVoice() {}

}  // namespace nlx::runtime
