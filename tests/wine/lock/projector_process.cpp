#include "projector_process.h"

#include <cwchar>

#include "lexer.h"
#include "movie_builder.h"
#include "packed_projector.h"
#include "parser.h"

namespace nlx::testing {
namespace {

struct WindowSearch {
  DWORD process;
  const wchar_t* classPrefix;
  HWND parent;
  HWND found;
};

bool classStartsWith(HWND window, const wchar_t* prefix) {
  wchar_t name[96] = {};
  GetClassNameW(window, name, 96);
  return std::wstring(name).rfind(prefix, 0) == 0;
}

BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !classStartsWith(window, search->classPrefix)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND findWindowOf(DWORD process, const wchar_t* classPrefix, HWND parent) {
  WindowSearch search{process, classPrefix, parent, nullptr};
  if (parent == nullptr) {
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    // A screen saver's form lies inside its host window.
    if (search.found == nullptr) {
      for (HWND top = GetTopWindow(nullptr); top != nullptr && search.found == nullptr;
           top = GetWindow(top, GW_HWNDNEXT))
        EnumChildWindows(top, matchWindow, reinterpret_cast<LPARAM>(&search));
    }
  } else {
    EnumChildWindows(parent, matchWindow, reinterpret_cast<LPARAM>(&search));
  }
  return search.found;
}

void removeFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW file;
  HANDLE files = FindFirstFileW((folder + L"\\*").c_str(), &file);
  if (files != INVALID_HANDLE_VALUE) {
    do {
      if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + L"\\" + file.cFileName).c_str());
    } while (FindNextFileW(files, &file));
    FindClose(files);
  }
  RemoveDirectoryW(folder.c_str());
}

// Removes the run folder a killed projector left behind: its name carries the process
// and main thread ids in its low half. Under Wine a process and its first thread have ids
// that differ in the same bits from run to run, so the next run's folder name within the
// same minute would be the killed run's and that start would fail; clearing up after
// runs that were killed is the start-up's business, not these tests' subject.
void removeRunFolderOf(DWORD process, DWORD thread) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((std::wstring(temp) + L"wrd*.~lk").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const unsigned long value = std::wcstoul(entry.cFileName + 3, nullptr, 16);
    if ((value & 0xFFFF) == ((thread ^ process) & 0xFFFF)) removeFolder(std::wstring(temp) + entry.cFileName);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

}  // namespace

record::SettingsRecord recordWithMovie(record::ProjectKind kind, const std::string& source, int width, int height) {
  auto form = std::make_unique<record::FormDefinition>();
  form->name = u"main";
  form->title = u"Locked";
  form->width = width;
  form->height = height;
  form->visible = true;
  form->alpha = 255;
  form->altF4Closes = true;
  const std::string header =
      "#movie version=8 width=" + std::to_string(width) + " height=" + std::to_string(height) + "\n";
  form->setMovie(asc::buildMovie(asc::parseProgram(asc::tokenizeText(header + source, "kiosk.as")), {}));
  record::SettingsRecord record;
  record.title = u"Locked";
  record.projectKind = static_cast<int32_t>(kind);
  record.forms.push_back(std::move(form));
  return record;
}

ProjectorProcess::ProjectorProcess(const std::wstring& exe, const std::wstring& arguments) {
  log_ = exe + L".log";
  DeleteFileW(log_.c_str());
  SetEnvironmentVariableW(L"NLX_TRACE_LOG", log_.c_str());
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + exe + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process_))
    process_ = {};
  SetEnvironmentVariableW(L"NLX_TRACE_LOG", nullptr);
}

ProjectorProcess::~ProjectorProcess() {
  if (!started()) return;
  if (running()) kill();
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
  DeleteFileW(log_.c_str());
}

std::string ProjectorProcess::traced() const {
  std::string text;
  for (uint8_t c : readWholeFile(log_))
    if (c != '\r') text.push_back(static_cast<char>(c));
  return text;
}

bool ProjectorProcess::waitForTrace(const std::string& line, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    if (traced().find(line + "\n") != std::string::npos) return true;
    if (!running()) return traced().find(line + "\n") != std::string::npos;
    Sleep(50);
  }
  return false;
}

HWND ProjectorProcess::mainFormWindow() const { return findWindowOf(id(), L"NLXFERN3WINDOW", nullptr); }

HWND ProjectorProcess::controlWindow() const {
  HWND form = mainFormWindow();
  return form != nullptr ? findWindowOf(id(), L"NlxPlayerControl", form) : nullptr;
}

bool ProjectorProcess::pressKeyInMovie(UINT virtualKey) const {
  HWND control = controlWindow();
  if (control == nullptr) return false;
  return PostMessageW(control, WM_KEYDOWN, virtualKey, 1) && PostMessageW(control, WM_KEYUP, virtualKey, 0xC0000001);
}

bool ProjectorProcess::waitForEnd(int timeoutMs, DWORD* status) {
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return false;
  if (status != nullptr) GetExitCodeProcess(process_.hProcess, status);
  return true;
}

void ProjectorProcess::kill() {
  TerminateProcess(process_.hProcess, 99);
  WaitForSingleObject(process_.hProcess, 5000);
  removeRunFolderOf(process_.dwProcessId, process_.dwThreadId);
}

}  // namespace nlx::testing
