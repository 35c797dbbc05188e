// Loading, resolving and freeing libraries; borrowed modules are never freed.
#include <gtest/gtest.h>
#include <windows.h>

#include "nlx/platform/dynamic_library.h"

namespace {

using nlx::platform::DynamicLibrary;

TEST(DynamicLibrary, LoadsResolvesAndUnloads) {
  DynamicLibrary library;
  EXPECT_TRUE(library.unload());  // nothing loaded: nothing to do
  ASSERT_TRUE(library.load(u"version.dll"));
  EXPECT_NE(library.symbol("GetFileVersionInfoW"), nullptr);
  EXPECT_EQ(library.symbol("NoSuchExport"), nullptr);
  EXPECT_TRUE(library.unload());
  EXPECT_EQ(library.handle(), nullptr);
  EXPECT_EQ(library.symbol("GetFileVersionInfoW"), nullptr);
}

TEST(DynamicLibrary, LoadingAgainReplacesTheModule) {
  DynamicLibrary library;
  ASSERT_TRUE(library.load(u"version.dll"));
  ASSERT_TRUE(library.load(u"msimg32.dll"));
  EXPECT_NE(library.symbol("AlphaBlend"), nullptr);
  EXPECT_EQ(library.symbol("GetFileVersionInfoW"), nullptr);
}

TEST(DynamicLibrary, AMissingLibraryFailsToLoad) {
  DynamicLibrary library;
  EXPECT_FALSE(library.load(u"Z:\\nowhere\\no-such-library.dll"));
  EXPECT_EQ(library.handle(), nullptr);
}

TEST(DynamicLibrary, ABorrowedModuleStaysLoaded) {
  HMODULE owned = LoadLibraryW(L"version.dll");
  ASSERT_NE(owned, nullptr);
  {
    DynamicLibrary library;
    library.borrow(owned);
    EXPECT_TRUE(library.unload());
    EXPECT_EQ(library.handle(), owned);
  }  // the destructor leaves it alone too
  EXPECT_EQ(GetModuleHandleW(L"version.dll"), owned);
  // The one reference taken above is still there to be released.
  EXPECT_TRUE(FreeLibrary(owned));
}

}  // namespace
