// The runtime's loading of the lock library from the running program's BIN 140. This test
// program carries a DLL there that is no lock library (the SDK's sample module): it loads,
// but lacks the exports, so the loading fails and leaves nothing loaded.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "nlx/kiosk/lock_library.h"
#include "nlx/platform/folders.h"
#include "nlx/platform/paths.h"

namespace {

std::u16string freshFolder(const char16_t* name) {
  const std::u16string folder = nlx::platform::getTempPath() + name;
  nlx::platform::deleteFolderTree(folder);
  CreateDirectoryW(reinterpret_cast<const wchar_t*>(folder.c_str()), nullptr);
  return folder;
}

TEST(LockLibraryLoading, ADllWithoutTheExportsIsWrittenLoadedAndLetGo) {
  const std::u16string folder = freshFolder(u"nlx-lock-loading");
  nlx::kiosk::LockLibrary library(folder);
  EXPECT_FALSE(library.load());
  EXPECT_FALSE(library.loaded());
  for (size_t index = 0; index < nlx::lock::kExportCount; ++index) EXPECT_EQ(library.entry(index), nullptr);
  EXPECT_EQ(library.libraryPath(), folder + u"\\dwlGina2.dll");
  // Written whole, and no longer held: the run's folder can go.
  EXPECT_TRUE(DeleteFileW(reinterpret_cast<const wchar_t*>(library.libraryPath().c_str())));
  // The calls of a library that is not there do nothing.
  library.disableKey(0, VK_TAB, 1, 1);
  library.disableItem(5, 1);
  EXPECT_EQ(library.isGinaInstalled(), 0u);
  library.unload();
  nlx::platform::deleteFolderTree(folder);
}

TEST(LockLibraryLoading, AFolderThatCannotBeWrittenFails) {
  const std::u16string none;
  nlx::kiosk::LockLibrary withoutFolder(none);
  EXPECT_FALSE(withoutFolder.load());
  const std::u16string missing = nlx::platform::getTempPath() + u"nlx-no-such-folder\\below";
  nlx::kiosk::LockLibrary intoNothing(missing);
  EXPECT_FALSE(intoNothing.load());
  EXPECT_FALSE(intoNothing.loaded());
}

}  // namespace
