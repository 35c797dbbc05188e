// Kiosk projectors as built: the movie locks the desktop through nlx.Application.Kiosk,
// a window of the test that has the keyboard no longer gets Alt+Tab, the kiosk's form does
// not close on Alt+F4, the taskbar is hidden; the enabling calls let the keys through;
// the taskbar is back after exitWithCode, and after a kill once the next projector
// has started. A project that is not a kiosk, and a kiosk whose library is damaged, lock
// nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "key_witness.h"
#include "nlx/lock/lock_exports.h"
#include "nlx/lock/policy_values.h"
#include "nlx/lock/restore_note.h"
#include "nlx/record/record_writer.h"
#include "packed_projector.h"
#include "projector_process.h"
#include "shell_stand_in.h"
#include "window_driver.h"

namespace {

using nlx::record::ProjectKind;
using nlx::testing::KeyWitness;
using nlx::testing::pressChord;
using nlx::testing::ProjectorProcess;
using nlx::testing::recordWithMovie;

constexpr UINT kUnlockKey = 'E', kExitKey = 'X';

// Locks Alt+Tab, Alt+F4, the taskbar and the Ctrl+Alt+Del screen; E lets both keys
// through again, X exits with 3.
const char kKioskMovie[] =
    "var kiosk = nlx.Application.Kiosk;\n"
    "kiosk.installLoginScreen();\n"
    "kiosk.disableAltTab();\n"
    "kiosk.disableAltF4();\n"
    "kiosk.disableWindowsTaskbar();\n"
    "trace('locked');\n"
    "var keys = {};\n"
    "keys.onKeyDown = function () {\n"
    "  if (Key.getCode() == 69) { kiosk.enableAltTab(); kiosk.enableAltF4(); trace('unlocked'); }\n"
    "  if (Key.getCode() == 88) nlx.Application.exitWithCode(3);\n"
    "};\n"
    "Key.addListener(keys);\n";

std::wstring noteOf(DWORD process) {
  return reinterpret_cast<const wchar_t*>((nlx::lock::noteFolder() + nlx::lock::noteFileName(process)).c_str());
}

bool fileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// How many of the Ctrl+Alt+Del screen's policy values are set to 1.
int logonPoliciesSet() {
  int set = 0;
  for (nlx::lock::PolicyValue value : nlx::lock::kLogonScreenPolicies)
    if (nlx::lock::readPolicyValue(value) == 1u) ++set;
  return set;
}

// Waits for the taskbar's visibility to become `visible`; the shell takes it in its own time.
bool taskbarBecomes(HWND taskbar, bool visible, int timeoutMs = 3000) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    if ((IsWindowVisible(taskbar) != FALSE) == visible) return true;
    Sleep(50);
  }
  return (IsWindowVisible(taskbar) != FALSE) == visible;
}

// Whether Alt+Tab, pressed while the witness has the keyboard, reaches it.
bool altTabReaches(KeyWitness& witness) {
  if (!witness.takeForeground()) ADD_FAILURE() << "the witness cannot take the keyboard";
  witness.clear();
  pressChord({VK_MENU, VK_TAB});
  witness.pump(300);
  return witness.sawKey(VK_TAB);
}

class KioskProjector : public ::testing::Test {
 protected:
  std::wstring pack(const wchar_t* name, ProjectKind kind, const char* movie) {
    const std::wstring exe = nlx::testing::packProjector(name, recordWithMovie(kind, movie));
    EXPECT_FALSE(exe.empty());
    packed_.push_back(exe);
    return exe;
  }
  void TearDown() override {
    for (const std::wstring& exe : packed_) DeleteFileW(exe.c_str());
  }
  nlx::testing::ShellStandIn shell_;
  std::vector<std::wstring> packed_;
};

TEST_F(KioskProjector, LocksAltTabAltF4AndTheTaskbarUntilItLetsThemGo) {
  ASSERT_TRUE(shell_.ready());
  const std::wstring exe = pack(L"nlx_kiosk_lock.exe", ProjectKind::Kiosk, kKioskMovie);
  KeyWitness witness;
  ASSERT_TRUE(altTabReaches(witness)) << "Alt+Tab reaches the witness while nothing is locked";

  ProjectorProcess kiosk(exe);
  ASSERT_TRUE(kiosk.started());
  ASSERT_TRUE(kiosk.waitForTrace("locked")) << kiosk.traced();
  EXPECT_TRUE(taskbarBecomes(shell_.taskbar(), false));
  EXPECT_TRUE(fileExists(noteOf(kiosk.id()))) << "a note covers the hidden taskbar";
  EXPECT_FALSE(altTabReaches(witness));

  // Alt+F4 on the kiosk's own form: it stays.
  HWND form = kiosk.mainFormWindow();
  ASSERT_NE(form, nullptr);
  SetForegroundWindow(form);
  Sleep(200);
  pressChord({VK_MENU, VK_F4});
  EXPECT_FALSE(kiosk.waitForEnd(1000)) << "Alt+F4 closed the kiosk";

  ASSERT_TRUE(kiosk.pressKeyInMovie(kUnlockKey));
  ASSERT_TRUE(kiosk.waitForTrace("unlocked")) << kiosk.traced();
  EXPECT_TRUE(altTabReaches(witness)) << "enableAltTab lets it through";
  EXPECT_FALSE(IsWindowVisible(shell_.taskbar())) << "the taskbar was not enabled";

  SetForegroundWindow(form);
  Sleep(200);
  pressChord({VK_MENU, VK_F4});
  DWORD status = 1;
  ASSERT_TRUE(kiosk.waitForEnd(5000, &status)) << "Alt+F4 closes the form once enabled";
  EXPECT_EQ(status, 0u);
  EXPECT_TRUE(taskbarBecomes(shell_.taskbar(), true)) << "the taskbar is back after the end";
  EXPECT_FALSE(fileExists(noteOf(kiosk.id())));
}

TEST_F(KioskProjector, ExitWithCodeGivesTheDesktopBack) {
  ASSERT_TRUE(shell_.ready());
  const std::wstring exe = pack(L"nlx_kiosk_exit.exe", ProjectKind::Kiosk, kKioskMovie);
  ASSERT_EQ(logonPoliciesSet(), 0);
  ProjectorProcess kiosk(exe);
  ASSERT_TRUE(kiosk.waitForTrace("locked")) << kiosk.traced();
  EXPECT_TRUE(taskbarBecomes(shell_.taskbar(), false));
  EXPECT_EQ(logonPoliciesSet(), 4) << "the login screen's values are in the registry";
  ASSERT_TRUE(kiosk.pressKeyInMovie(kExitKey));
  DWORD status = 0;
  ASSERT_TRUE(kiosk.waitForEnd(10000, &status));
  EXPECT_EQ(status, 3u);
  EXPECT_TRUE(taskbarBecomes(shell_.taskbar(), true));
  EXPECT_EQ(logonPoliciesSet(), 0) << "and gone again";
  EXPECT_EQ(nlx::lock::readPolicyValue(nlx::lock::PolicyValue::DisableTaskMgr), std::nullopt);
  KeyWitness witness;
  EXPECT_TRUE(altTabReaches(witness)) << "no hook outlives the kiosk";
  EXPECT_FALSE(fileExists(noteOf(kiosk.id())));
}

TEST_F(KioskProjector, AKilledKioskIsUndoneByTheNextStart) {
  ASSERT_TRUE(shell_.ready());
  const std::wstring kioskExe = pack(L"nlx_kiosk_killed.exe", ProjectKind::Kiosk, kKioskMovie);
  const std::wstring ordinaryExe =
      pack(L"nlx_kiosk_next.exe", ProjectKind::Ordinary, "trace('started');\nnlx.Application.exitWithCode(0);\n");
  DWORD killedId = 0;
  {
    ProjectorProcess kiosk(kioskExe);
    ASSERT_TRUE(kiosk.waitForTrace("locked")) << kiosk.traced();
    EXPECT_TRUE(taskbarBecomes(shell_.taskbar(), false));
    killedId = kiosk.id();
    kiosk.kill();
  }
  Sleep(300);
  EXPECT_FALSE(IsWindowVisible(shell_.taskbar())) << "a kill leaves the taskbar hidden";
  EXPECT_EQ(logonPoliciesSet(), 4) << "and the login screen's values set";
  ASSERT_TRUE(fileExists(noteOf(killedId))) << "and the note that undoes it";

  ProjectorProcess next(ordinaryExe);
  ASSERT_TRUE(next.started());
  DWORD status = 1;
  ASSERT_TRUE(next.waitForEnd(15000, &status));
  EXPECT_EQ(status, 0u) << "killed " << killedId << ", next " << next.id();
  EXPECT_TRUE(IsWindowVisible(shell_.taskbar())) << "the next start showed the taskbar again";
  EXPECT_EQ(logonPoliciesSet(), 0) << "and took the values away";
  EXPECT_FALSE(fileExists(noteOf(killedId)));
}

TEST_F(KioskProjector, ACrashGivesTheTaskbarBackOnItsWayOut) {
  ASSERT_TRUE(shell_.ready());
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::wstring commandLine = NLX_CRASH_HELPER;
  ASSERT_TRUE(
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 15000), WAIT_OBJECT_0);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(status, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION)) << "the helper did not get as far as its crash";
  EXPECT_TRUE(taskbarBecomes(shell_.taskbar(), true));
  EXPECT_FALSE(fileExists(noteOf(process.dwProcessId))) << "nothing left for the next start";
}

TEST_F(KioskProjector, AnOrdinaryProjectHasNoKioskAndWritesNoLibrary) {
  ASSERT_TRUE(shell_.ready());
  const std::wstring exe = pack(L"nlx_kiosk_ordinary.exe", ProjectKind::Ordinary,
                                "trace('answer ' + nlx.Application.Kiosk.disableWindowsTaskbar());\n"
                                "nlx.Application.exitWithCode(0);\n");
  ProjectorProcess ordinary(exe);
  // The module is not registered: the call shows the runtime's error box and answers nothing.
  HWND box = nlx::testing::waitForDialog(L"RUNTIME ERROR", 0, 15000, ordinary.id());
  ASSERT_NE(box, nullptr) << ordinary.traced();
  std::wstring text;
  for (const auto& control : nlx::testing::childControls(box)) text += control.text + L"|";
  EXPECT_NE(text.find(L"nlx.Application.Kiosk"), std::wstring::npos);
  nlx::testing::pressButton(box, IDOK);
  DWORD status = 1;
  ASSERT_TRUE(ordinary.waitForEnd(15000, &status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(ordinary.traced(), "answer undefined\n");
  EXPECT_TRUE(IsWindowVisible(shell_.taskbar()));
  EXPECT_FALSE(fileExists(noteOf(ordinary.id())));
}

// The shipped projector with its BIN 140 replaced by bytes that are no library, then
// the record appended: a kiosk does not start, and nothing is locked.
std::wstring projectorWithDamagedLibrary(const std::wstring& name, const nlx::record::SettingsRecord& record) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring runtime = std::wstring(temp) + L"nlx_damaged_runtime.exe";
  if (!CopyFileW(nlx::testing::shippedProjectorPath().c_str(), runtime.c_str(), FALSE)) return {};
  HANDLE update = BeginUpdateResourceW(runtime.c_str(), FALSE);
  if (update == nullptr) return {};
  char damaged[] = "MZ this is not a library";
  const bool replaced = UpdateResourceW(update, L"BIN", MAKEINTRESOURCEW(140),
                                        MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), damaged, sizeof damaged) != FALSE;
  if (!EndUpdateResourceW(update, !replaced) || !replaced) return {};
  std::vector<uint8_t> bytes = nlx::testing::readWholeFile(runtime);
  DeleteFileW(runtime.c_str());
  nlx::record::RecordWriter writer;
  writer.writeMarker();
  record.write(writer);
  bytes.insert(bytes.end(), writer.bytes().begin(), writer.bytes().end());
  const std::wstring path = std::wstring(temp) + name;
  return nlx::testing::writeWholeFile(path, bytes) ? path : std::wstring();
}

TEST_F(KioskProjector, ADamagedLibraryStopsTheKioskBeforeItLocksAnything) {
  ASSERT_TRUE(shell_.ready());
  const std::wstring exe =
      projectorWithDamagedLibrary(L"nlx_kiosk_damaged.exe", recordWithMovie(ProjectKind::Kiosk, kKioskMovie));
  ASSERT_FALSE(exe.empty());
  packed_.push_back(exe);
  ProjectorProcess kiosk(exe);
  DWORD status = 0;
  ASSERT_TRUE(kiosk.waitForEnd(15000, &status));
  EXPECT_EQ(status, static_cast<DWORD>(-1));
  EXPECT_EQ(kiosk.traced(), "") << "no movie played";
  EXPECT_TRUE(IsWindowVisible(shell_.taskbar()));

  // The same damaged runtime runs an ordinary project: the library is only for kiosks.
  const std::wstring ordinary = projectorWithDamagedLibrary(
      L"nlx_kiosk_damaged_ordinary.exe",
      recordWithMovie(ProjectKind::Ordinary, "trace('plays');\nnlx.Application.exitWithCode(0);\n"));
  ASSERT_FALSE(ordinary.empty());
  packed_.push_back(ordinary);
  ProjectorProcess plain(ordinary);
  ASSERT_TRUE(plain.waitForEnd(15000, &status));
  EXPECT_EQ(status, 0u);
  EXPECT_NE(plain.traced().find("plays\n"), std::string::npos);
}

}  // namespace
