#include "nlx/runtime/projector_app.h"

#include <algorithm>
#include <cstdio>
#include <objbase.h>
#include <shobjidl.h>

#include "nlx/bridge/leading_integer.h"
#include "nlx/flash/control_code.h"
#include "nlx/flash/kit_form_control.h"
#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/window_styles.h"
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
  temp::removeAbandonedTemporaryFolders();  // what killed runs left behind

  if (!loadSettingsRecord(getModulePath())) {
    std::u16string fallback = currentDirectory_;
    if (fallback.empty() || fallback.back() != u'\\') fallback += u'\\';
    fallback += kFallbackRecordFile;
    if (!loadSettingsRecord(fallback)) return false;
  }
  takeProjectKind();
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
  if (!createFormsFromSettings(hostWindow)) return false;
  createSpeechVoice();
  setBridgeReady();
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
    if (!form->createFormSequence(instanceHandle_, *definition, temporaryFolder_.path())) return false;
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
  } else if (taskbarList_ != nullptr) {
    taskbarList_->DeleteTab(window);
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
  if (created->createFormSequence(instanceHandle_, definition, temporaryFolder_.path())) return true;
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

bool ProjectorApp::createTempFolder() { return temporaryFolder_.create(); }

// Forgets the folder once removed, so the second shutdown at process exit finds nothing
// to do.
void ProjectorApp::removeTempFolder() { temporaryFolder_.remove(); }

bool ProjectorApp::extractRuntimeModules() { return temp::extractRuntimeModules(settings_, temporaryFolder_.path()); }

void ProjectorApp::shutDown() {
  timerModule_.stopAll();
  splash_.release();
  removeTrayIcon();
  deleteAllForms();
  releaseModules();
  emptyBridge();
  unloadFlashControlCode();
  removeTempFolder();
}

// ---- The player control, the command bridge and its modules -------------------------

bool ProjectorApp::loadFlashControlCode() {
  if (controlCodeLoader_ != nullptr) return controlCodeLoader_();
  if (!flash::loadControlCode(temporaryFolder_.path())) return false;
  controlCodeLoaded_ = true;
  flash::setScriptMemory(flash::controlCode(), static_cast<unsigned>(std::max(settings_.scriptMemoryMiB, 0)));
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
  if (bridge_.loadRuntimeModules(temporaryFolder_.path())) return;
  const std::u16string executable = platform::getModulePath(nullptr);
  const size_t slash = executable.rfind(u'\\');
  if (slash != std::u16string::npos) bridge_.loadRuntimeModules(executable.substr(0, slash));
}

// The built-in modules in their fixed order: Application, Library, Timer. Kiosk and
// Screensaver modules would take their places before Library and before Timer.
bool ProjectorApp::registerBuiltInModules() {
  if (!applicationModule_.registerMethods()) return false;
  bridge_.registerModule(applicationModule_.name, &applicationModule_);
  if (!libraryModule_.registerMethods()) return false;
  bridge_.registerModule(libraryModule_.name, &libraryModule_);
  if (!timerModule_.registerMethods()) return false;
  bridge_.registerModule(timerModule_.name, &timerModule_);
  return true;
}

void ProjectorApp::setBridgeReady() { bridge_.setReady(true); }

// The command thread stops first, so no poll() runs into a module that is going.
void ProjectorApp::releaseModules() {
  bridge_.stopCommandThread();
  bridge_.unloadRuntimeModules();
  sdk::PluginModule* const builtIn[] = {&applicationModule_, &libraryModule_, &timerModule_};
  for (sdk::PluginModule* module : builtIn) {
    bridge_.unregisterModule(module->name, module);
    module->releaseMethods();
  }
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

// ---- Steps and operations whose subsystems come later ------------------------------
// Each keeps its place in the sequence above and answers success until its subsystem
// exists: menus and tray, and speech.

void ProjectorApp::createApplicationMenus() {}
void ProjectorApp::createSpeechVoice() {}
void ProjectorApp::removeTrayIcon() {}
void ProjectorApp::addStartupTrayIcon() {}

}  // namespace nlx::runtime
