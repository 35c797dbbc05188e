#include "nlx/platform/folders.h"
#include <windows.h>
#include <shellapi.h>
#include "wide_text.h"

namespace nlx::platform {

using detail::fromWide;
using detail::wide;

void deleteFolderTree(const std::u16string& path) {
  // The shell reads a list of names, each ended by a zero, the list by a second zero.
  std::u16string from = path;
  from.push_back(u'\0');
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = wide(from);  // c_str() adds the closing zero
  // No error dialog either: a tree that cannot be removed is left in place without asking.
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  SHFileOperationW(&operation);
}

bool listFiles(const std::u16string& pattern, std::vector<std::u16string>* names) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(wide(pattern), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names->push_back(fromWide(entry.cFileName));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return true;
}

}  // namespace nlx::platform
