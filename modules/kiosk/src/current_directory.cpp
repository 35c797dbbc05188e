#include "nlx/kiosk/current_directory.h"

#ifdef _WIN32
#include <direct.h>
#include <wchar.h>
#else
#include <unistd.h>

#include "nlx/common/utf_conversion.h"
#endif

namespace nlx::kiosk {
namespace {

bool changeTo(const std::u16string& folder) {
#ifdef _WIN32
  return _wchdir(reinterpret_cast<const wchar_t*>(folder.c_str())) == 0;
#else
  return chdir(common::utf16ToUtf8(folder).c_str()) == 0;
#endif
}

}  // namespace

std::u16string currentDirectory() {
#ifdef _WIN32
  wchar_t buffer[261] = {};
  if (_wgetcwd(buffer, 261) == nullptr) return u"";
  return reinterpret_cast<const char16_t*>(buffer);
#else
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) return u"";
  return common::utf8ToUtf16(buffer);
#endif
}

CurrentDirectoryScope::CurrentDirectoryScope(const char16_t* folder) {
  if (folder == nullptr || *folder == 0) return;
  previous_ = currentDirectory();
  if (previous_.empty()) return;
  changed_ = changeTo(folder);
}

CurrentDirectoryScope::~CurrentDirectoryScope() {
  if (changed_) changeTo(previous_);
}

}  // namespace nlx::kiosk
