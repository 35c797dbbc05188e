#include "nlx/runtime/projector_app.h"

#include <objbase.h>
#include <shobjidl.h>

#include "nlx/platform/paths.h"
#include "nlx/runtime/password_prompt.h"
#include "nlx/temp/carried_files.h"
#include "nlx/temp/temporary_folder.h"
#include "resource_ids.h"

namespace nlx::runtime {
namespace {

constexpr int kFormMenuResource = 142;  // no such menu exists: form windows get none

// Form windows use the default procedure until the forms subsystem brings its own.
WNDPROC formWindowProcedure() { return DefWindowProcW; }

}  // namespace

ProjectorApp& ProjectorApp::instance() {
  static ProjectorApp app;
  return app;
}

ProjectorApp::ProjectorApp() {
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
  if (taskbarList_ != nullptr) taskbarList_->Release();
  taskbarList_ = nullptr;
  if (comInitialised_) CoUninitialize();
}

bool ProjectorApp::initialise(HINSTANCE instanceHandle, HWND hostWindow) {
  instanceHandle_ = instanceHandle;
  currentDirectory_ = platform::getCurrentDirectory();

  if (!loadSettingsRecord(getModulePath())) {
    std::u16string fallback = currentDirectory_;
    if (fallback.empty() || fallback.back() != u'\\') fallback += u'\\';
    fallback += kFallbackRecordFile;
    if (!loadSettingsRecord(fallback)) return false;
  }
  takeProjectKind();
  registerFormWindowClass();
  if (!loadFlashControlCode()) return false;
  if (settings_.passwordRequired && !promptForPassword()) return false;
  if (!createTempFolder()) return false;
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
  return !path.empty() && nlx::loadSettingsRecord(path, settings_);
}

std::u16string ProjectorApp::getModulePath() const { return platform::getModulePath(instanceHandle_); }

void ProjectorApp::takeProjectKind() {
  if (settings_.projectKind == static_cast<int32_t>(ProjectKind::Screensaver)) screensaverProject_ = true;
  if (settings_.projectKind == static_cast<int32_t>(ProjectKind::Kiosk)) kioskProject_ = true;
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

void ProjectorApp::requestExit(int code) {
  exitCode_ = code;
  if (hasMainForm()) SendMessageW(mainFormWindow(), WM_CLOSE, 0, 0);
}

void ProjectorApp::bringMainFormToFront() {
  if (hasMainForm())
    SetWindowPos(mainFormWindow(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void ProjectorApp::releaseMainFormFromFront() {
  if (hasMainForm())
    SetWindowPos(mainFormWindow(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void ProjectorApp::hideMainForm() {
  if (hasMainForm()) ShowWindow(mainFormWindow(), SW_HIDE);
}

std::u16string ProjectorApp::globalVariable(const std::u16string& name) const {
  const ProtectedString* value = settings_.findGlobalVariable(name);
  return value != nullptr ? value->value() : std::u16string(kNotFound);
}

std::u16string ProjectorApp::secureVariable(const std::u16string& name) const {
  const ProtectedString* value = settings_.findSecureVariable(name);
  return value != nullptr ? value->value() : std::u16string(kNotFound);
}

bool ProjectorApp::createTempFolder() { return temp::createTemporaryFolder(&temporaryFolder_); }

// Forgets the folder once removed, so the second shutdown at process exit finds nothing
// to do.
void ProjectorApp::removeTempFolder() {
  temp::removeTemporaryFolder(temporaryFolder_);
  temporaryFolder_.clear();
}

bool ProjectorApp::extractRuntimeModules() { return temp::extractRuntimeModules(settings_, temporaryFolder_); }

void ProjectorApp::extractNamedFile(const std::u16string& name, const std::u16string& path) const {
  temp::extractNamedFile(settings_, name, path);
}

void ProjectorApp::extractAllNamedFiles(const std::u16string& folder) const {
  temp::extractAllNamedFiles(settings_, folder);
}

void ProjectorApp::extractAllNamedFilesToCurrentDirectory() const {
  temp::extractAllNamedFilesToCurrentDirectory(settings_);
}

void ProjectorApp::extractNamedFileToCurrentDirectory(const std::u16string& name,
                                                      const std::u16string& fileName) const {
  temp::extractNamedFileToCurrentDirectory(settings_, name, fileName);
}

std::u16string ProjectorApp::namedFileAsText(const std::u16string& name) const {
  return temp::namedFileAsText(settings_, name);
}

void ProjectorApp::shutDown() {
  removeTrayIcon();
  if (speechVoice_ != nullptr) speechVoice_->Release();
  speechVoice_ = nullptr;
  deleteAllForms();
  if (lockLibrary_ != nullptr) FreeLibrary(lockLibrary_);
  lockLibrary_ = nullptr;
  removeTrayIcon();
  removeTempFolder();
}

// ---- Steps and operations whose subsystems come later ------------------------------
// Each keeps its place in the sequence above and answers success until its subsystem
// exists: the Flash control, the temporary folder, runtime modules, menus and tray,
// built-in modules, forms, speech and the command bridge.

bool ProjectorApp::loadFlashControlCode() { return true; }
void ProjectorApp::loadRuntimeModules() {}
void ProjectorApp::createApplicationMenus() {}
bool ProjectorApp::registerBuiltInModules() { return true; }
bool ProjectorApp::createFormsFromSettings(HWND) { return true; }
void ProjectorApp::createSpeechVoice() {}
void ProjectorApp::setBridgeReady() {}
void ProjectorApp::removeTrayIcon() {}
void ProjectorApp::deleteAllForms() {}
void ProjectorApp::closeMainForm() {}
bool ProjectorApp::hasMainForm() const { return false; }
HWND ProjectorApp::mainFormWindow() const { return nullptr; }
bool ProjectorApp::mainFormCloseFinished() const { return false; }

}  // namespace nlx::runtime
