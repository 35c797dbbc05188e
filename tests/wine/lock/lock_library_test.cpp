// The lock library as built, loaded into the test: its hook swallows the combinations it
// is told to, seen from a window of the test that has the keyboard, and lets them through
// again; the shell's windows it hides come back; the logon-screen values come and go in
// the registry; its note follows what it changed.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "key_witness.h"
#include "nlx/lock/lock_exports.h"
#include "nlx/lock/policy_values.h"
#include "nlx/lock/restore_note.h"
#include "shell_stand_in.h"

namespace {

using nlx::testing::KeyWitness;
using nlx::testing::pressChord;

using Nullary = uint32_t(WINAPI*)();
using Unary = uint32_t(WINAPI*)(uint32_t);
using Binary = uint32_t(WINAPI*)(uint32_t, uint32_t);
using Quaternary = uint32_t(WINAPI*)(uint32_t, uint32_t, uint32_t, uint32_t);

std::wstring noteOfThisProcess() {
  return reinterpret_cast<const wchar_t*>(
      (nlx::lock::noteFolder() + nlx::lock::noteFileName(GetCurrentProcessId())).c_str());
}

bool fileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string fileText(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  char buffer[4096];
  DWORD got = 0;
  ReadFile(file, buffer, sizeof buffer, &got, nullptr);
  CloseHandle(file);
  return std::string(buffer, got);
}

class LockLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(NLX_LOCK_LIBRARY);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) {
      call<Nullary>("wlExit")();
      FreeLibrary(module_);
    }
  }
  template <typename Function>
  Function call(const char* name) {
    auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    EXPECT_NE(function, nullptr) << name;
    return function;
  }
  uint32_t disableKey(uint32_t window, uint32_t key, uint32_t modifiers, uint32_t disable) {
    return call<Quaternary>("wlDisableKey")(window, key, modifiers, disable);
  }

  HMODULE module_ = nullptr;
};

TEST_F(LockLibrary, ExportsEveryNameTheRuntimeResolves) {
  for (const char* name : nlx::lock::kExportNames) EXPECT_NE(GetProcAddress(module_, name), nullptr) << name;
  EXPECT_EQ(call<Nullary>("wlVersion")(), nlx::lock::kLibraryVersion);
  EXPECT_EQ(call<Nullary>("wlIsNTSystem")(), 1u);
  EXPECT_NE(call<Nullary>("wlWinVersion")(), 0u);
  EXPECT_EQ(call<Unary>("wlEnableAutologin")(1), 0u) << "no password goes into the registry";
  const uint32_t scan = call<Binary>("wlMapScancode")(VK_TAB, 1);
  EXPECT_EQ(scan, 0x0Fu);
  EXPECT_EQ(call<Binary>("wlMapScancode")(scan, 0), static_cast<uint32_t>(VK_TAB));
}

TEST_F(LockLibrary, TheHookSwallowsEachCombinationUntilItIsLetThrough) {
  KeyWitness witness;
  ASSERT_TRUE(witness.takeForeground());
  struct Case {
    const char* what;
    std::vector<WORD> chord;
    uint32_t key, modifiers;
    UINT swallowed;  // the key the witness must not see
  };
  const Case cases[] = {
      {"Alt+Tab", {VK_MENU, VK_TAB}, VK_TAB, 1, VK_TAB},
      {"Alt+F4", {VK_MENU, VK_F4}, VK_F4, 1, VK_F4},
      {"Alt+Esc", {VK_MENU, VK_ESCAPE}, VK_ESCAPE, 1, VK_ESCAPE},
      {"Ctrl+Esc", {VK_CONTROL, VK_ESCAPE}, VK_ESCAPE, 2, VK_ESCAPE},
      {"the application key", {VK_APPS}, VK_APPS, 0, VK_APPS},
      {"the Windows key", {VK_LWIN}, 0, 8, VK_LWIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(witness.takeForeground());
    witness.clear();
    ASSERT_TRUE(pressChord(c.chord));
    witness.pump(200);
    EXPECT_TRUE(witness.sawKey(c.swallowed)) << "reaches the window before it is blocked";

    EXPECT_EQ(disableKey(0, c.key, c.modifiers, 1), 1u);
    EXPECT_EQ(call<Binary>("wlIsKeyDisabled")(c.key, c.modifiers), 1u);
    witness.clear();
    ASSERT_TRUE(pressChord(c.chord));
    witness.pump(200);
    EXPECT_FALSE(witness.sawKey(c.swallowed)) << "blocked";
    if (c.chord.size() > 1) EXPECT_TRUE(witness.sawKey(c.chord[0])) << "the modifier alone still passes";

    EXPECT_EQ(disableKey(0, c.key, c.modifiers, 0), 1u);
    witness.clear();
    ASSERT_TRUE(pressChord(c.chord));
    witness.pump(200);
    EXPECT_TRUE(witness.sawKey(c.swallowed)) << "through again";
  }
  // Tab without Alt was never held back.
  disableKey(0, VK_TAB, 1, 1);
  witness.clear();
  ASSERT_TRUE(pressChord({VK_TAB}));
  witness.pump(200);
  EXPECT_TRUE(witness.sawKey(VK_TAB));
}

TEST_F(LockLibrary, SetsAndReadsTheStateOfTheLockKeys) {
  KeyWitness witness;
  ASSERT_TRUE(witness.takeForeground());
  const auto getState = call<Unary>("wlGetKeyState");
  const auto setState = call<Binary>("wlSetKeyState");
  const bool before = (getState(VK_SCROLL) & 1) != 0;
  for (const bool on : {!before, before}) {
    EXPECT_EQ(setState(VK_SCROLL, on ? 1 : 0), 1u);
    witness.pump(200);  // the key state follows the input this thread has taken
    EXPECT_EQ((getState(VK_SCROLL) & 1) != 0, on);
  }
  EXPECT_EQ(setState('A', 1), 0u) << "a key without a state to set";
  EXPECT_EQ(getState(0), 0u);
}

TEST_F(LockLibrary, TheRightButtonAndTheWindowThatHearsOfASwallowedPress) {
  KeyWitness witness;
  ASSERT_TRUE(witness.takeForeground());
  disableKey(0, VK_RBUTTON, 0, 1);
  witness.pump(100);  // the mouse hook is set on the hook thread
  ASSERT_TRUE(nlx::testing::rightClick(witness.window()));
  witness.pump(200);
  EXPECT_EQ(witness.rightPresses(), 0);
  disableKey(0, VK_RBUTTON, 0, 0);
  witness.pump(100);
  ASSERT_TRUE(nlx::testing::rightClick(witness.window()));
  witness.pump(200);
  EXPECT_EQ(witness.rightPresses(), 1);

  const UINT swallowed = RegisterWindowMessageW(L"nlxLockKeySwallowed");
  const UINT posted = WM_APP + 7;
  call<Binary>("wlSetKeyPostMessage")(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(witness.window())), posted);
  disableKey(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(witness.window())), VK_ESCAPE, 1, 1);
  witness.clear();
  ASSERT_TRUE(pressChord({VK_MENU, VK_ESCAPE}));
  witness.pump(200);
  EXPECT_EQ(witness.messages(swallowed), std::vector<WPARAM>{VK_ESCAPE});
  EXPECT_EQ(witness.messages(posted), std::vector<WPARAM>{VK_ESCAPE});
  EXPECT_EQ(call<Unary>("wlGetDisabledKey")(0), (1u << 16) | VK_ESCAPE);
  EXPECT_EQ(call<Unary>("wlGetDisabledKey")(1), 0xFFFFFFFFu);

  call<Nullary>("wlRestoreAll")();
  EXPECT_EQ(call<Binary>("wlIsKeyDisabled")(VK_ESCAPE, 1), 0u);
  witness.clear();
  ASSERT_TRUE(pressChord({VK_MENU, VK_ESCAPE}));
  witness.pump(200);
  EXPECT_TRUE(witness.sawKey(VK_ESCAPE));
}

TEST_F(LockLibrary, ShellItemsHideAndComeBackWithTheNoteFollowing) {
  nlx::testing::ShellStandIn shell;
  ASSERT_TRUE(shell.ready());
  const auto disableItem = call<Binary>("wlDisableItem");
  const auto isItemDisabled = call<Unary>("wlIsItemDisabled");
  const std::wstring note = noteOfThisProcess();

  EXPECT_EQ(disableItem(5, 1), 1u);
  EXPECT_EQ(disableItem(3, 1), 1u);
  EXPECT_EQ(disableItem(2, 1), 1u);
  EXPECT_FALSE(IsWindowVisible(shell.taskbar()));
  EXPECT_FALSE(shell.styleVisible(shell.startButton()));
  EXPECT_FALSE(IsWindowVisible(shell.desktop()));
  EXPECT_EQ(isItemDisabled(5), 1u);
  ASSERT_TRUE(fileExists(note));
  EXPECT_NE(fileText(note).find("item 5\nitem 3\nitem 2\n"), std::string::npos) << fileText(note);

  EXPECT_EQ(call<Nullary>("wlDesktopIconCount")(), 3u);
  EXPECT_EQ(call<Unary>("wlDisableDesktopIcon")(1), 1u);
  EXPECT_FALSE(shell.styleVisible(shell.icons()));
  EXPECT_EQ(call<Nullary>("wlRestoreDesktopIcons")(), 1u);
  EXPECT_TRUE(shell.styleVisible(shell.icons()));

  EXPECT_EQ(disableItem(5, 0), 1u);
  EXPECT_TRUE(IsWindowVisible(shell.taskbar()));
  EXPECT_EQ(isItemDisabled(5), 0u);
  EXPECT_EQ(disableItem(5, 0), 0u) << "showing what the library did not hide is not its business";
  EXPECT_EQ(disableItem(9, 1), 0u) << "no such item";

  call<Nullary>("wlRestoreAll")();
  EXPECT_TRUE(shell.styleVisible(shell.startButton()));
  EXPECT_TRUE(IsWindowVisible(shell.desktop()));
  EXPECT_FALSE(fileExists(note)) << "nothing left to put back";
}

TEST_F(LockLibrary, AnItemThatWasHiddenBeforeStaysHidden) {
  nlx::testing::ShellStandIn shell;
  ASSERT_TRUE(shell.ready());
  ShowWindow(shell.taskbar(), SW_HIDE);
  EXPECT_EQ(call<Binary>("wlDisableItem")(5, 1), 1u);
  call<Nullary>("wlRestoreAll")();
  EXPECT_FALSE(IsWindowVisible(shell.taskbar()));
}

TEST_F(LockLibrary, TheLogonScreenValuesAreSetAndPutBackAsTheyWere) {
  using nlx::lock::PolicyValue;
  nlx::lock::writePolicyValue(PolicyValue::DisableTaskMgr, 0u);  // an administrator's choice to keep
  for (PolicyValue value :
       {PolicyValue::DisableLockWorkstation, PolicyValue::DisableChangePassword, PolicyValue::NoLogoff})
    nlx::lock::writePolicyValue(value, std::nullopt);
  const auto installed = call<Nullary>("wlIsGinaInstalled");
  EXPECT_EQ(installed(), 0u);
  EXPECT_EQ(call<Nullary>("wlNeedGinaInstall")(), 1u);
  EXPECT_EQ(call<Unary>("wlInstallGina")(25), 1u);
  EXPECT_EQ(installed(), 1u);
  for (PolicyValue value : nlx::lock::kLogonScreenPolicies) EXPECT_EQ(nlx::lock::readPolicyValue(value), 1u);
  EXPECT_NE(fileText(noteOfThisProcess()).find("policy DisableTaskMgr dword 0"), std::string::npos);

  EXPECT_EQ(call<Unary>("wlUninstallGina")(26), 1u);
  EXPECT_EQ(installed(), 0u);
  EXPECT_EQ(nlx::lock::readPolicyValue(PolicyValue::DisableTaskMgr), 0u);
  EXPECT_EQ(nlx::lock::readPolicyValue(PolicyValue::NoLogoff), std::nullopt);

  EXPECT_EQ(call<Unary>("wlInstallGina")(25), 1u);
  call<Nullary>("wlExit")();  // the way the runtime leaves
  EXPECT_EQ(installed(), 0u);
  EXPECT_EQ(nlx::lock::readPolicyValue(PolicyValue::DisableLockWorkstation), std::nullopt);
  nlx::lock::writePolicyValue(PolicyValue::DisableTaskMgr, std::nullopt);
}

}  // namespace
