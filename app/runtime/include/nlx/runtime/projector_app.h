// The runtime's one process-wide object: the settings record, the project kind, the
// application title, the exit code and the system objects the start-up creates. It runs
// the start-up sequence and the shutdown.
#pragma once
#include <windows.h>
#include <unknwn.h>
#include <string>

#include "nlx/record/settings_record.h"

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
  // Reads the record appended to the file at `path`; false (and an empty record) otherwise.
  bool loadSettingsRecord(const std::u16string& path);
  std::u16string getModulePath() const;
  bool promptForPassword();
  bool applyTitleAndMode();
  bool registerBuiltInModules();
  bool createFormsFromSettings(HWND hostWindow);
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

  int exitCode() const { return exitCode_; }
  HINSTANCE instanceHandle() const { return instanceHandle_; }
  const SettingsRecord& settings() const { return settings_; }
  const std::u16string& applicationTitle() const { return applicationTitle_; }
  const std::u16string& temporaryFolder() const { return temporaryFolder_; }
  const std::u16string& startDirectory() const { return currentDirectory_; }

 private:
  ProjectorApp();
  ~ProjectorApp();

  // Steps whose subsystems come later; each does nothing yet and cannot fail.
  bool loadFlashControlCode();
  void loadRuntimeModules();
  void createApplicationMenus();
  void createSpeechVoice();
  void setBridgeReady();
  void removeTrayIcon();

  void registerFormWindowClass();
  void takeProjectKind();

  HINSTANCE instanceHandle_ = nullptr;
  HMODULE lockLibrary_ = nullptr;
  std::u16string currentDirectory_;
  std::u16string temporaryFolder_;
  int formCounter_ = 0;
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
