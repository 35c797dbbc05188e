// The built projector.exe whose start-up fails after its first form exists: a later form
// of the record carries a damaged movie, which a user gets from a truncated or corrupted
// download. The projector must end with -1, leave nothing in its temporary path and
// raise no fault on the way out (the forms once were destroyed after the control code
// they play in had been unloaded).
//
// Faults are counted from outside with the debugging interface: the test runs the
// projector as its debuggee and sees every first-chance exception, also ones a handler
// inside swallows and ones raised after WinMain returned, without anything built into
// the projector for the test. Only error-severity codes count (access violations and
// the like); breakpoints and debugger strings are informational.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "nlx/record/form_definition.h"
#include "packed_projector.h"

namespace {

// A movie of one empty frame of the given version: header, rectangle, rate, count,
// ShowFrame, End.
std::vector<uint8_t> movie(uint8_t version) {
  return {'F', 'W', 'S', version, 0x11, 0, 0, 0, 0x00, 0x00, 0x0c, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00};
}

// A movie for the newer script version, played from memory, whose length and body are
// nonsense: the control refuses it.
std::vector<uint8_t> damagedMovie() {
  return {'F', 'W', 'S', 10, 0xff, 0xff, 0xff, 0x7f, 'g', 'a', 'r', 'b', 'l', 'e'};
}

std::unique_ptr<nlx::record::FormDefinition> form(const std::u16string& name, std::vector<uint8_t> bytes) {
  auto definition = std::make_unique<nlx::record::FormDefinition>();
  definition->name = name;
  definition->title = u"Failing start-up " + name;
  definition->x = definition->y = 50;
  definition->width = 160;
  definition->height = 120;
  definition->visible = true;
  definition->alpha = 255;
  definition->setMovie(std::move(bytes));
  return definition;
}

// The environment of this process with TEMP and TMP pointing at `temp`, as a block for
// CreateProcessW.
std::wstring environmentWithTemp(const std::wstring& temp) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != 0; entry += wcslen(entry) + 1) {
    if (_wcsnicmp(entry, L"TEMP=", 5) == 0 || _wcsnicmp(entry, L"TMP=", 4) == 0) continue;
    block.append(entry).push_back(L'\0');
  }
  FreeEnvironmentStringsW(strings);
  block.append(L"TEMP=" + temp).push_back(L'\0');
  block.append(L"TMP=" + temp).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

struct DebuggedRun {
  bool started = false;
  bool ended = false;
  DWORD exitStatus = 0;
  std::vector<DWORD> faults;  // error-severity exception codes, first chance
};

constexpr DWORD kRunLimitMs = 30000;

// Runs `exe` as this process's debuggee until it ends; after kRunLimitMs it is ended (a
// projector stuck in a fault that repeats).
DebuggedRun runUnderDebugger(const std::wstring& exe, const std::wstring& temp) {
  DebuggedRun run;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::wstring commandLine = L"\"" + exe + L"\"";
  std::wstring environment = environmentWithTemp(temp);
  run.started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                               DEBUG_ONLY_THIS_PROCESS | CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr,
                               &startup, &process) != FALSE;
  if (!run.started) return run;
  DEBUG_EVENT event;
  const DWORD start = GetTickCount();
  while (!run.ended && GetTickCount() - start < kRunLimitMs) {
    if (!WaitForDebugEvent(&event, 500)) continue;
    DWORD answer = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case EXCEPTION_DEBUG_EVENT: {
        const DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
        const bool fault = event.u.Exception.dwFirstChance && (code & 0xC0000000u) == 0xC0000000u;
        if (fault && run.faults.size() < 16) run.faults.push_back(code);  // the first few are enough
        // The process's own handlers get every exception but the loader's breakpoint.
        if (code != EXCEPTION_BREAKPOINT) answer = DBG_EXCEPTION_NOT_HANDLED;
        break;
      }
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile != nullptr) CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile != nullptr) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        run.ended = true;
        run.exitStatus = event.u.ExitProcess.dwExitCode;
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
  }
  if (!run.ended) {
    TerminateProcess(process.hProcess, 1);
    DebugActiveProcessStop(process.dwProcessId);
  }
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

// The names in `folder`, "." and ".." left out.
std::vector<std::wstring> folderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(ProjectorFailedStartUp, EndsWithMinusOneLeavesNoFilesAndRaisesNoFault) {
  struct Case {
    const char* name;
    std::vector<std::vector<uint8_t>> movies;  // one form each, in record order
  } cases[] = {
      {"second form's movie damaged", {movie(6), damagedMovie()}},
      {"third form's movie damaged, two forms open", {movie(10), movie(6), damagedMovie()}},
  };
  wchar_t tempPath[MAX_PATH];
  GetTempPathW(MAX_PATH, tempPath);
  const std::wstring temp = std::wstring(tempPath) + L"nlx-failed-startup-temp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlx::record::SettingsRecord record;
    record.title = u"Failing start-up";
    for (size_t i = 0; i < c.movies.size(); ++i)
      record.forms.push_back(form(u"form" + std::u16string(1, static_cast<char16_t>(u'0' + i)), c.movies[i]));
    const std::wstring exe = nlx::testing::packProjector(L"nlx-failed-startup.exe", record);
    ASSERT_FALSE(exe.empty());
    CreateDirectoryW(temp.c_str(), nullptr);
    ASSERT_TRUE(folderEntries(temp).empty());

    const DebuggedRun run = runUnderDebugger(exe, temp);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitStatus, static_cast<DWORD>(-1));
    for (DWORD code : run.faults) ADD_FAILURE() << "fault 0x" << std::hex << code;
    for (const std::wstring& left : folderEntries(temp))
      ADD_FAILURE() << "left in the temporary path: " << narrow(left);

    for (const std::wstring& left : folderEntries(temp)) {
      const std::wstring path = temp + L"\\" + left;
      for (const std::wstring& inner : folderEntries(path)) DeleteFileW((path + L"\\" + inner).c_str());
      if (!RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(temp.c_str());
    DeleteFileW(exe.c_str());
  }
}

}  // namespace
