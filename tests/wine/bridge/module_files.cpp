#include "module_files.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "nlx/platform/folders.h"

namespace nlx::testing {

namespace {

std::u16string backslashed(const char* path) {
  std::u16string wide;
  for (const char* c = path; *c != '\0'; ++c) wide.push_back(*c == '/' ? u'\\' : static_cast<char16_t>(*c));
  return wide;
}

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

std::u16string testModulePath(const std::u16string& fileName) {
  return backslashed(NLX_TEST_MODULE_DIR) + u"\\" + fileName;
}

std::u16string sampleModulePath() { return backslashed(NLX_SAMPLE_MODULE); }

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  wchar_t name[64];
  std::swprintf(name, 64, L"nlx-bridge-%lu-%d", GetCurrentProcessId(), counter++);
  path_ = reinterpret_cast<const char16_t*>(temp);
  if (!path_.empty() && path_.back() == u'\\') path_.pop_back();
  path_ += u"\\";
  path_ += reinterpret_cast<const char16_t*>(name);
  CreateDirectoryW(wide(path_), nullptr);
}

ScratchFolder::~ScratchFolder() { platform::deleteFolderTree(path_); }

bool ScratchFolder::add(const std::u16string& source, const std::u16string& fileName) {
  return CopyFileW(wide(source), wide(pathOf(fileName)), FALSE) != 0;
}

bool ScratchFolder::addText(const std::u16string& fileName, const std::string& text) {
  HANDLE file = CreateFileW(wide(pathOf(fileName)), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
  CloseHandle(file);
  return ok && written == text.size();
}

bool ScratchFolder::addFolder(const std::u16string& name) { return CreateDirectoryW(wide(pathOf(name)), nullptr) != 0; }

bool isLibraryLoaded(const std::u16string& path) { return GetModuleHandleW(wide(path)) != nullptr; }

}  // namespace nlx::testing
