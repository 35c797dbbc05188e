#include "nlx/temp/temporary_folder.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cwchar>

#include "nlx/platform/paths.h"

namespace nlx::temp {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
std::u16string narrowed(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

constexpr int kNameAttempts = 256;
constexpr double kYoungestAbandonedSeconds = 2;

double ageInSeconds(const FILETIME& created) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) { return (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  return (static_cast<double>(ticks(now)) - static_cast<double>(ticks(created))) / 1e7;
}

bool isDots(const wchar_t* name) { return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0; }

// Opens a folder; shareMode 0 only succeeds while nobody else has it open.
HANDLE openFolder(const std::u16string& folder, DWORD access, DWORD shareMode) {
  return CreateFileW(wide(folder), access, shareMode, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Deletes what `folder` holds (files, then sub-folders with their contents), not the folder.
void removeContents(const std::u16string& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(wide(folder + u"\\*.*"), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (isDots(entry.cFileName)) continue;
    const std::u16string path = folder + u"\\" + narrowed(entry.cFileName);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The shell reads a list of names, each ended by a zero, the list by a second zero.
      std::u16string from = path;
      from.push_back(u'\0');
      SHFILEOPSTRUCTW operation = {};
      operation.wFunc = FO_DELETE;
      operation.pFrom = wide(from);
      operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
      SHFileOperationW(&operation);
    } else {
      SetFileAttributesW(wide(path), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(wide(path));
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

// Deletes a file no process has open (a loaded library's file counts as open).
void removeIfUnused(const std::u16string& file) {
  HANDLE handle = CreateFileW(wide(file), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

}  // namespace

std::u16string temporaryFolderName(uint32_t milliseconds, uint32_t processId, uint32_t threadId) {
  const uint32_t value = ((milliseconds ^ processId) & 0xFFFF0000u) | ((threadId ^ processId) & 0x0000FFFFu);
  wchar_t buffer[32];
  std::swprintf(buffer, 32, L"wrd%x.~lk", value);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

bool TemporaryFolder::create() {
  remove();
  const std::u16string tempPath = platform::getTempPath();  // ends with a backslash
  if (tempPath.empty()) return false;
  const uint32_t process = GetCurrentProcessId(), thread = GetCurrentThreadId();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // The first name is the one for this moment; then the time and the thread parts step
    // on, so names another run holds or left behind are passed over.
    const uint32_t time = timeGetTime() + static_cast<uint32_t>(attempt) * 0x9E3779B1u;
    const std::u16string folder = tempPath + temporaryFolderName(time, process, thread + attempt * 0x2F1Bu);
    if (!CreateDirectoryW(wide(folder), nullptr)) {
      if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return false;
    }
    // Held without delete sharing: a start that looks for abandoned folders cannot open
    // it alone, so leaves it. Should such a start have taken it in the moment between
    // creating and holding, it is that start's to remove; another name is tried.
    HANDLE hold = openFolder(folder, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (hold == INVALID_HANDLE_VALUE) continue;
    path_ = folder;
    hold_ = hold;
    return true;
  }
  return false;
}

void TemporaryFolder::remove() {
  if (hold_) CloseHandle(static_cast<HANDLE>(hold_));
  hold_ = nullptr;
  removeTemporaryFolder(path_);
  path_.clear();
}

void removeTemporaryFolder(const std::u16string& folder) {
  if (folder.empty()) return;
  removeContents(folder);
  RemoveDirectoryW(wide(folder));
}

int removeAbandonedTemporaryFolders() {
  const std::u16string tempPath = platform::getTempPath();
  if (tempPath.empty()) return 0;
  int removed = 0;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(wide(tempPath + u"wrd*.~lk"), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isDots(entry.cFileName)) continue;
      // A run holds its folder from the moment after it made it: one made or changed just
      // now may be in that moment still (not every file system keeps creation times).
      if (ageInSeconds(entry.ftCreationTime) < kYoungestAbandonedSeconds ||
          ageInSeconds(entry.ftLastWriteTime) < kYoungestAbandonedSeconds)
        continue;
      const std::u16string folder = tempPath + narrowed(entry.cFileName);
      // Only a folder nobody holds opens without sharing. Nobody takes it afterwards
      // either: runs only ever take folders they have just made.
      HANDLE alone = openFolder(folder, FILE_LIST_DIRECTORY | DELETE, 0);
      if (alone == INVALID_HANDLE_VALUE) continue;
      CloseHandle(alone);
      removeContents(folder);
      if (RemoveDirectoryW(wide(folder))) ++removed;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  // Control code written straight into the temporary path (a host without a run folder).
  search = FindFirstFileW(wide(tempPath + u"nfc*.tmp"), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) removeIfUnused(tempPath + narrowed(entry.cFileName));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  return removed;
}

}  // namespace nlx::temp
