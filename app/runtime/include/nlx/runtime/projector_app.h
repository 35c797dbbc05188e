// The runtime's one process-wide object: the settings record, the project kind, the
// application title, the exit code and the system objects the start-up creates. It runs
// the start-up sequence and the shutdown.
#pragma once
#include <windows.h>
#include <unknwn.h>
#include <memory>
#include <string>
#include <vector>

#include "nlx/record/settings_record.h"

namespace nlx::forms {
class Form;
class FormHost;
}  // namespace nlx::forms

struct ITaskbarList;

namespace nlx::runtime {

// Window class of every form window.
inline constexpr wchar_t kFormWindowClass[] = L"NLXFERN3WINDOW";
// Looked for in the current directory when the executable carries no record.
inline constexpr char16_t kFallbackRecordFile[] = u"~~~~,~f3.exe";
// The answer for a variable the record does not hold.
inline constexpr char16_t kNotFound[] = u"nlx_notfound";

class ProjectorApp {
 public:
  static ProjectorApp& instance();
  ProjectorApp(const ProjectorApp&) = delete;
  ProjectorApp& operator=(const ProjectorApp&) = delete;

  // The start-up sequence; false at the first step that fails.
  bool initialise(HINSTANCE instanceHandle, HWND hostWindow);
  // Replaces start-up's loading of the player control (BIN 135). Tests of the forms' own
  // behaviour keep the placeholder control with a loader that answers true; null restores
  // the real one.
  using ControlCodeLoader = bool (*)();
  static void setControlCodeLoader(ControlCodeLoader loader);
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
  // The splash window; a transparent main form runs it before it shows itself.
  bool showSplash();
  bool createTempFolder();
  void removeTempFolder();
  bool extractRuntimeModules();

  // Carried named files, written anew on every call (the Library module's operations).
  void extractNamedFile(const std::u16string& name, const std::u16string& path) const;
  void extractAllNamedFiles(const std::u16string& folder) const;
  void extractAllNamedFilesToCurrentDirectory() const;
  void extractNamedFileToCurrentDirectory(const std::u16string& name, const std::u16string& fileName) const;
  std::u16string namedFileAsText(const std::u16string& name) const;

  // 1 screen saver, 2 kiosk, 0 ordinary.
  int projectMode() const;
  void requestExit(int code);
  void closeMainForm();
  void bringMainFormToFront();
  void releaseMainFormFromFront();
  // Releases what the start-up created; safe to run again.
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
  const std::vector<std::unique_ptr<forms::Form>>& formList() const { return forms_; }
  bool isScreensaverProject() const { return screensaverProject_; }
  bool isKioskProject() const { return kioskProject_; }

  int exitCode() const { return exitCode_; }
  HINSTANCE instanceHandle() const { return instanceHandle_; }
  const SettingsRecord& settings() const { return settings_; }
  const std::u16string& applicationTitle() const { return applicationTitle_; }
  const std::u16string& temporaryFolder() const { return temporaryFolder_; }
  const std::u16string& startDirectory() const { return currentDirectory_; }

 private:
  ProjectorApp();
  ~ProjectorApp();

  // Start-up steps: the player control and its use by every form, runtime modules, menus,
  // the voice, the ready flag.
  bool loadFlashControlCode();
  void loadRuntimeModules();
  void createApplicationMenus();
  void createSpeechVoice();
  void setBridgeReady();
  void removeTrayIcon();

  void registerFormWindowClass();
  void takeProjectKind();
  std::u16string flashVarsText() const;
  void takeMainFormOutOfTaskbar();
  void addStartupTrayIcon();

  HINSTANCE instanceHandle_ = nullptr;
  HMODULE lockLibrary_ = nullptr;
  std::u16string currentDirectory_;
  std::u16string temporaryFolder_;
  uint32_t formCounter_ = 0;
  std::vector<std::unique_ptr<forms::Form>> forms_;  // creation order; closed forms stay
  forms::Form* mainForm_ = nullptr;
  std::unique_ptr<forms::FormHost> formHost_;
  std::u16string applicationTitle_;
  bool screensaverProject_ = false;
  bool kioskProject_ = false;
  bool minimizeToTray_ = false;
  int exitCode_ = 0;
  SettingsRecord settings_;
  IUnknown* speechVoice_ = nullptr;
  bool comInitialised_ = false;
  ITaskbarList* taskbarList_ = nullptr;
};

// The process entry point's work: start-up, message loop, shutdown. Answers the process
// exit status: -1 when the start-up fails.
int runProjector(HINSTANCE instanceHandle);

}  // namespace nlx::runtime
