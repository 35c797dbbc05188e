#include "nlx/lock/restore_note.h"

#include <windows.h>
#include <algorithm>
#include <vector>

#include "nlx/lock/policy_values.h"
#include "nlx/lock/shell_items.h"

namespace nlx::lock {
namespace {

std::u16string& folderOverride() {
  static std::u16string folder;
  return folder;
}

uint64_t fileTimeValue(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool startTimeOf(HANDLE process, uint64_t* start) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
  *start = fileTimeValue(created);
  return true;
}

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

bool readFile(const std::u16string& path, std::string* text) {
  HANDLE file = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[4096];
  DWORD got = 0;
  const bool read = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE;
  CloseHandle(file);
  // A note is a few lines; one that fills the buffer is not one of ours.
  if (!read || got == sizeof buffer) return false;
  text->assign(buffer, got);
  return true;
}

bool writeFileWhole(const std::u16string& path, const std::string& text) {
  const std::u16string partial = path + u".new";
  HANDLE file = CreateFileW(wide(partial), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                  written == text.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (ok && MoveFileExW(wide(partial), wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  DeleteFileW(wide(partial));
  return false;
}

std::u16string ownNotePath() { return noteFolder() + noteFileName(GetCurrentProcessId()); }

}  // namespace

NoteOwner currentNoteOwner() {
  NoteOwner owner;
  owner.processId = GetCurrentProcessId();
  startTimeOf(GetCurrentProcess(), &owner.startTime);
  return owner;
}

bool noteOwnerRuns(const NoteOwner& owner) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, owner.processId);
  // A process this user may not look at (another session, raised rights) is left to run
  // with what it changed: only a process that is certainly gone is undone.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  uint64_t start = 0;
  const bool same = startTimeOf(process, &start) && start == owner.startTime;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return same && running;
}

std::u16string noteFolder() {
  if (!folderOverride().empty()) return folderOverride();
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  if (length == 0 || length > MAX_PATH) return u"";
  std::u16string folder(reinterpret_cast<const char16_t*>(path), length);
  if (folder.back() != u'\\') folder += u'\\';
  return folder;
}

void setNoteFolderForTesting(const std::u16string& folder) {
  folderOverride() = folder;
  if (!folderOverride().empty() && folderOverride().back() != u'\\') folderOverride() += u'\\';
}

bool keepNote(const RestoreLedger& ledger) {
  if (noteFolder().empty()) return false;
  const std::u16string path = ownNotePath();
  if (ledger.empty()) return DeleteFileW(wide(path)) || GetLastError() == ERROR_FILE_NOT_FOUND;
  return writeFileWhole(path, ledger.noteText(currentNoteOwner()));
}

void undoLedger(const RestoreLedger& ledger, const RestoreLedger* stillWanted, bool async) {
  for (ShellItem item : ledger.hiddenItems())
    if (stillWanted == nullptr || !stillWanted->hidItem(item)) showShellItem(item, true, async);
  for (const PriorPolicy& prior : ledger.changedPolicies()) {
    const bool wanted = stillWanted != nullptr &&
                        std::any_of(stillWanted->changedPolicies().begin(), stillWanted->changedPolicies().end(),
                                    [&](const PriorPolicy& other) { return other.value == prior.value; });
    if (!wanted) writePolicyValue(prior.value, prior.previous);
  }
}

int restoreAfterEndedRuns() {
  const std::u16string folder = noteFolder();
  if (folder.empty()) return 0;
  struct Found {
    std::u16string path;
    bool readable;
    RestoreLedger ledger;
    NoteOwner owner;
  };
  std::vector<Found> notes;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(wide(folder + u"nlxlock-*.note"), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::u16string name(reinterpret_cast<const char16_t*>(entry.cFileName));
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !isNoteFileName(name)) continue;
    Found note{folder + name, false, {}, {}};
    std::string text;
    note.readable = readFile(note.path, &text) && RestoreLedger::fromNoteText(text, &note.ledger, &note.owner);
    notes.push_back(std::move(note));
  } while (FindNextFileW(search, &entry));
  FindClose(search);

  // What runs that still go on keep changed stays changed.
  RestoreLedger stillWanted;
  for (const Found& note : notes) {
    if (!note.readable || !noteOwnerRuns(note.owner)) continue;
    for (ShellItem item : note.ledger.hiddenItems()) stillWanted.itemHidden(item, true);
    for (const PriorPolicy& prior : note.ledger.changedPolicies()) stillWanted.policySet(prior.value, prior.previous);
  }
  int undone = 0;
  for (const Found& note : notes) {
    if (note.readable && noteOwnerRuns(note.owner)) continue;
    if (note.readable) {
      undoLedger(note.ledger, &stillWanted);
      ++undone;
    }
    DeleteFileW(wide(note.path));
  }
  return undone;
}

}  // namespace nlx::lock
