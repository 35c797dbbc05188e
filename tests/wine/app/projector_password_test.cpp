// The built projector.exe with a record that asks for a password, started as a process of
// its own; this test types into its dialog the way a user would and reads its exit status.
#include <gtest/gtest.h>
#include <windows.h>

#include "packed_projector.h"
#include "resource_ids.h"
#include "window_driver.h"

namespace {

using nlx::testing::ChildControl;

// A copy of projector.exe with a record appended: `title`, and the password to ask for.
std::wstring packProjector(const std::wstring& name, const std::u16string& title, const std::u16string& password) {
  nlx::record::SettingsRecord record;
  record.title = title;
  record.passwordRequired = true;
  record.password = password;
  return nlx::testing::packProjector(name, record);
}

struct Outcome {
  DWORD exitStatus = 0;
  bool dialogShown = false;
  std::vector<std::wstring> messages;
  std::vector<std::wstring> codeFilesAtPrompt;  // control code files on disk while the prompt shows
};

std::wstring tempPath() {
  wchar_t path[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, path);
  return path;
}

// The control code files ("nfc*.tmp") in the temporary path and in the runs' private
// folders ("wrd*.~lk").
std::vector<std::wstring> controlCodeFiles() {
  std::vector<std::wstring> found;
  auto list = [&found](const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"nfc*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do found.push_back(folder + entry.cFileName);
    while (FindNextFileW(search, &entry));
    FindClose(search);
  };
  list(tempPath());
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((tempPath() + L"wrd*.~lk").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do list(tempPath() + entry.cFileName + L"\\");
    while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  return found;
}

// Starts `exe`, types `typed` into its password dialog, presses `button`, dismisses any
// message box with OK and waits for the process to end.
Outcome startAndAnswer(const std::wstring& exe, const std::wstring& title, const std::wstring& typed, int button) {
  Outcome outcome;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::wstring commandLine = L"\"" + exe + L"\"";
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start " << std::string(exe.begin(), exe.end());
    return outcome;
  }
  HWND dialog = nlx::testing::waitForDialog(title, NLX_CONTROL_PASSWORD_EDIT, 10000, process.dwProcessId);
  if (dialog != nullptr) {
    outcome.dialogShown = true;
    outcome.codeFilesAtPrompt = controlCodeFiles();
    SetWindowTextW(GetDlgItem(dialog, NLX_CONTROL_PASSWORD_EDIT), typed.c_str());
    nlx::testing::pressButton(dialog, button);
    nlx::testing::waitUntilClosed(dialog);
  }
  while (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    HWND box = nlx::testing::waitForDialog(title, 0, 50, process.dwProcessId);
    if (box == nullptr || GetDlgItem(box, NLX_CONTROL_PASSWORD_EDIT) != nullptr) continue;
    for (const ChildControl& child : nlx::testing::childControls(box))
      if (child.className == L"static" && !child.text.empty()) outcome.messages.push_back(child.text);
    nlx::testing::pressButton(box, IDOK);
    nlx::testing::waitUntilClosed(box);
  }
  GetExitCodeProcess(process.hProcess, &outcome.exitStatus);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return outcome;
}

TEST(ProjectorPassword, RightPasswordStartsWrongOneOrCancelEndsWithMinusOne) {
  std::wstring exe = packProjector(L"nlx-password-projector.exe", u"Locked projector", u"Tr1cky");
  ASSERT_FALSE(exe.empty());
  // What runs that crashed left behind: gone by the time the prompt shows.
  const std::wstring staleFolder = tempPath() + L"wrd5eed.~lk";
  CreateDirectoryW(staleFolder.c_str(), nullptr);
  for (const std::wstring& stale : {tempPath() + L"nfc5EED.tmp", staleFolder + L"\\nfc5EED.tmp"}) {
    HANDLE file = CreateFileW(stale.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  // Left a minute ago: older than the moment in which a starting run may still be taking
  // a folder it has just made.
  FILETIME past;
  GetSystemTimeAsFileTime(&past);
  const uint64_t ticks = ((uint64_t{past.dwHighDateTime} << 32) | past.dwLowDateTime) - uint64_t{60} * 10000000;
  past = FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  HANDLE folder = CreateFileW(staleFolder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE);
  SetFileTime(folder, &past, &past, &past);
  CloseHandle(folder);
  struct Case {
    const char* name;
    std::wstring typed;
    int button;
    DWORD status;
    std::vector<std::wstring> messages;
  } cases[] = {
      {"right password", L"Tr1cky", IDOK, 0, {}},
      {"wrong password", L"tr1cky", IDOK, static_cast<DWORD>(-1), {L"Password is incorrect!"}},
      {"cancelled", L"Tr1cky", IDCANCEL, static_cast<DWORD>(-1), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome = startAndAnswer(exe, L"Locked projector", c.typed, c.button);
    EXPECT_TRUE(outcome.dialogShown);
    // The control's code is written only once the password is given.
    EXPECT_EQ(outcome.codeFilesAtPrompt, std::vector<std::wstring>{});
    EXPECT_EQ(outcome.messages, c.messages);
    EXPECT_EQ(outcome.exitStatus, c.status);
  }
  DeleteFileW(exe.c_str());
  RemoveDirectoryW(staleFolder.c_str());
}

}  // namespace
