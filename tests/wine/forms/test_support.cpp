/*
 * Gives the forms tests a private folder on disk and plain ways to look into it. A ScratchFolder
 * clears and creates its folder on construction and deletes it on destruction, so the files a test
 * writes last as long as that object. The read helpers report failure as false or an empty result
 * and leave the assertion to the test.
 */
#include "test_support.h"

#include <fstream>
#include <iterator>

#include "nlx/platform/folders.h"
#include "nlx/platform/paths.h"

namespace nlx::test {

// The name is fixed by the caller, so leftovers of an interrupted run are deleted first.
ScratchFolder::ScratchFolder(const std::u16string& name) : path_(platform::getTempPath() + name) {
  platform::deleteFolderTree(path_);
  CreateDirectoryW(w(path_), nullptr);
}

ScratchFolder::~ScratchFolder() { platform::deleteFolderTree(path_); }

bool fileExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(w(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string fileBytes(const std::u16string& path) {
  std::ifstream file(w(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::u16string& path, const std::string& bytes) {
  std::ofstream file(w(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

std::vector<std::u16string> folderEntries(const std::u16string& folder) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(w(folder + u"\\*"), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry, hence the check at the end of the loop.
  do {
    std::u16string name(reinterpret_cast<const char16_t*>(entry.cFileName));
    if (name != u"." && name != u"..") names.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

}  // namespace nlx::test
