// A packed projector started as a process of its own, with its trace log: what it traced,
// its windows, its end.
#pragma once
#include <windows.h>
#include <string>

#include "nlx/record/settings_record.h"

namespace nlx::testing {

// A record with one main form of `width` x `height` playing an SWF 8 movie compiled
// from `source` (the script library plays first, so `nlx` is there).
record::SettingsRecord recordWithMovie(record::ProjectKind kind, const std::string& source, int width = 200,
                                       int height = 150);

class ProjectorProcess {
 public:
  // Starts `exe` with `arguments` after its name; started() says whether it runs.
  ProjectorProcess(const std::wstring& exe, const std::wstring& arguments = L"");
  ~ProjectorProcess();
  bool started() const { return process_.hProcess != nullptr; }
  DWORD id() const { return process_.dwProcessId; }
  // Waits until the movie traced `line`; false when the process ended or time ran out.
  bool waitForTrace(const std::string& line, int timeoutMs = 15000);
  std::string traced() const;
  // The main form's window and its player control, once they exist.
  HWND mainFormWindow() const;
  HWND controlWindow() const;
  // Posts a key press to the movie's control, as a key reaching it.
  bool pressKeyInMovie(UINT virtualKey) const;
  // True when the process ended within the time; its status then.
  bool waitForEnd(int timeoutMs, DWORD* status = nullptr);
  bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  // Ends it the way the task manager does: no code of it runs any more. The run folder it
  // leaves in the temporary folder is removed.
  void kill();

 private:
  PROCESS_INFORMATION process_ = {};
  std::wstring log_;
};

}  // namespace nlx::testing
