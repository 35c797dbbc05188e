// The Kiosk module against a recording stand-in for the lock library: which library call
// each method makes, with which arguments, and what a library that cannot be loaded does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nlx/kiosk/current_directory.h"
#include "nlx/kiosk/kiosk_module.h"
#include "stub_form.h"

namespace nlx::kiosk {
namespace {

class RecordingLock : public LockCalls {
 public:
  bool loads = true;
  uint32_t ginaInstalled = 0;
  std::u16string folder;
  std::vector<std::string> calls;
  std::u16string directoryDuringInstall;

  bool load() override {
    calls.push_back("load");
    return loads;
  }
  void disableKey(uint32_t window, uint32_t key, uint32_t modifiers, uint32_t disable) override {
    calls.push_back("key " + std::to_string(window) + " " + std::to_string(key) + " " + std::to_string(modifiers) +
                    " " + std::to_string(disable));
  }
  void disableItem(uint32_t item, uint32_t disable) override {
    calls.push_back("item " + std::to_string(item) + " " + std::to_string(disable));
  }
  uint32_t isGinaInstalled() override { return ginaInstalled; }
  void installGina(uint32_t argument) override {
    directoryDuringInstall = currentDirectory();
    calls.push_back("install " + std::to_string(argument));
  }
  void uninstallGina(uint32_t argument) override { calls.push_back("uninstall " + std::to_string(argument)); }
  const char16_t* libraryFolder() override { return folder.c_str(); }
};

// A form whose window has a number of its own.
class WindowedForm : public testing::StubForm {
 public:
  sdk::WindowHandle getWindow() override { return reinterpret_cast<sdk::WindowHandle>(uintptr_t{0x4321}); }
};

class KioskModuleTest : public ::testing::Test {
 protected:
  std::vector<std::string> call(const char16_t* method) {
    lock_.calls.clear();
    auto found = module_.methods.find(method);
    EXPECT_NE(found, module_.methods.end()) << "no method";
    if (found != module_.methods.end()) found->second->invoke(&form_, {u"ignored"});
    return lock_.calls;
  }
  RecordingLock lock_;
  KioskModule module_{lock_};
  WindowedForm form_;
};

TEST_F(KioskModuleTest, EachMethodMakesItsOneLibraryCall) {
  ASSERT_TRUE(module_.registerMethods());
  EXPECT_EQ(module_.name, u"nlx.Application.Kiosk");
  EXPECT_EQ(module_.version, u"1.0.0");
  const struct {
    const char16_t* method;
    const char* call;
  } cases[] = {
      {u"disableAltEsc", "key 17185 27 1 1"},  // the calling form's window, 0x4321
      {u"disableAltF4", "key 0 115 1 1"},      {u"disableAltTab", "key 0 9 1 1"},
      {u"disableAppKey", "key 0 93 0 1"},      {u"disableCtrlEsc", "key 0 27 2 1"},
      {u"disableRMouseButton", "key 0 2 0 1"}, {u"disableWinKey", "key 0 0 8 1"},
      {u"disableWindowsDesktop", "item 2 1"},  {u"disableWindowsStartButton", "item 3 1"},
      {u"disableWindowsTaskbar", "item 5 1"},  {u"enableAltEsc", "key 0 27 1 0"},
      {u"enableAltF4", "key 0 115 1 0"},       {u"enableAltTab", "key 0 9 1 0"},
      {u"enableAppKey", "key 0 93 0 0"},       {u"enableCtrlEsc", "key 0 27 2 0"},
      {u"enableRMouseButton", "key 0 2 0 0"},  {u"enableWinKey", "key 0 0 8 0"},
      {u"enableWindowsDesktop", "item 2 0"},   {u"enableWindowsStartButton", "item 3 0"},
      {u"enableWindowsTaskbar", "item 5 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call));
    EXPECT_EQ(call(c.method), std::vector<std::string>{c.call});
    EXPECT_EQ(module_.methods.at(c.method)->result, u"");
  }
  EXPECT_EQ(module_.methods.size(), 24u);
}

TEST_F(KioskModuleTest, TheLogonScreenGuardsItsThreeMethodsAndInstallsOnlyOnce) {
  ASSERT_TRUE(module_.registerMethods());
  using Calls = std::vector<std::string>;
  lock_.ginaInstalled = 0;
  EXPECT_EQ(call(u"disableCtrlAltDel"), Calls{});
  EXPECT_EQ(call(u"enableCtrlAltDel"), Calls{});
  EXPECT_EQ(call(u"uninstallLoginScreen"), Calls{});
  EXPECT_EQ(call(u"installLoginScreen"), Calls{"install 25"});
  lock_.ginaInstalled = 1;
  EXPECT_EQ(call(u"installLoginScreen"), Calls{});
  EXPECT_EQ(call(u"disableCtrlAltDel"), Calls{"key 0 46 3 1"});
  EXPECT_EQ(call(u"enableCtrlAltDel"), Calls{"key 0 46 3 0"});
  EXPECT_EQ(call(u"uninstallLoginScreen"), Calls{"uninstall 26"});
}

TEST_F(KioskModuleTest, InstallingRunsInTheLibraryFolderAndComesBack) {
  ASSERT_TRUE(module_.registerMethods());
  const std::u16string before = currentDirectory();
  ASSERT_FALSE(before.empty());
  lock_.folder = u"/";
  call(u"installLoginScreen");
  EXPECT_EQ(lock_.directoryDuringInstall, u"/");
  EXPECT_EQ(currentDirectory(), before);
  lock_.folder = u"/no/such/folder/anywhere";
  call(u"installLoginScreen");
  EXPECT_EQ(lock_.directoryDuringInstall, before) << "an unreachable folder leaves the directory alone";
  EXPECT_EQ(currentDirectory(), before);
}

TEST_F(KioskModuleTest, ALibraryThatCannotBeLoadedRegistersNothing) {
  lock_.loads = false;
  EXPECT_FALSE(module_.registerMethods());
  EXPECT_TRUE(module_.methods.empty());
  EXPECT_EQ(lock_.calls, std::vector<std::string>{"load"});
}

}  // namespace
}  // namespace nlx::kiosk
