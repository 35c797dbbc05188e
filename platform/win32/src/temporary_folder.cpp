#include "nlx/temp/temporary_folder.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cwchar>

#include "nlx/platform/paths.h"

namespace nlx::temp {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

std::u16string temporaryFolderName(uint32_t milliseconds, uint32_t processId, uint32_t threadId) {
  const uint32_t value = ((milliseconds ^ processId) & 0xFFFF0000u) | ((threadId ^ processId) & 0x0000FFFFu);
  wchar_t buffer[32];
  std::swprintf(buffer, 32, L"wrd%x.~lk", value);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

bool createTemporaryFolder(std::u16string* folder) {
  const std::u16string tempPath = platform::getTempPath();  // ends with a backslash
  if (tempPath.empty()) return false;
  *folder = tempPath + temporaryFolderName(timeGetTime(), GetCurrentProcessId(), GetCurrentThreadId());
  return CreateDirectoryW(wide(*folder), nullptr) != FALSE;
}

void removeTemporaryFolder(const std::u16string& folder) {
  if (folder.empty()) return;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(wide(folder + u"\\*.*"), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (std::wcscmp(entry.cFileName, L".") == 0 || std::wcscmp(entry.cFileName, L"..") == 0) continue;
      DeleteFileW(wide(folder + u"\\" + reinterpret_cast<const char16_t*>(entry.cFileName)));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  // Sub-folders and whatever could not be deleted above go with the folder itself. The
  // shell reads a list of names, each ended by a zero, the list by a second zero.
  std::u16string from = folder;
  from.push_back(u'\0');
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = wide(from);
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  SHFileOperationW(&operation);
}

}  // namespace nlx::temp
