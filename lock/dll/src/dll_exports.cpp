// The lock library's 26 exports. Every argument and answer is 32 bits; the runtime
// resolves them all by name and calls the few its kiosk methods need.
#include <windows.h>
#include <commctrl.h>
#include <cstdint>

#include "lock_session.h"
#include "nlx/lock/lock_exports.h"
#include "nlx/lock/shell_items.h"

using nlx::lock::LockSession;
using nlx::lock::ShellItem;

namespace {

bool knownItem(uint32_t item) {
  return item == static_cast<uint32_t>(ShellItem::Desktop) || item == static_cast<uint32_t>(ShellItem::StartButton) ||
         item == static_cast<uint32_t>(ShellItem::Taskbar);
}

HWND windowOf(uint32_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

bool isToggleKey(uint32_t key) { return key == VK_CAPITAL || key == VK_NUMLOCK || key == VK_SCROLL; }

}  // namespace

#define NLX_LOCK_EXPORT extern "C" __declspec(dllexport) uint32_t WINAPI

NLX_LOCK_EXPORT wlVersion() { return nlx::lock::kLibraryVersion; }

NLX_LOCK_EXPORT wlDisableKey(uint32_t window, uint32_t virtualKey, uint32_t modifiers, uint32_t disable) {
  return LockSession::instance().disableKey(windowOf(window), virtualKey, modifiers, disable != 0) ? 1 : 0;
}

NLX_LOCK_EXPORT wlIsKeyDisabled(uint32_t virtualKey, uint32_t modifiers) {
  return LockSession::instance().isKeyDisabled(virtualKey, modifiers) ? 1 : 0;
}

NLX_LOCK_EXPORT wlGetDisabledKey(uint32_t index) { return LockSession::instance().disabledKey(index); }

NLX_LOCK_EXPORT wlSetKeySendMessage(uint32_t window, uint32_t message) {
  LockSession::instance().setSendTarget(windowOf(window), message);
  return 1;
}

NLX_LOCK_EXPORT wlSetKeyPostMessage(uint32_t window, uint32_t message) {
  LockSession::instance().setPostTarget(windowOf(window), message);
  return 1;
}

NLX_LOCK_EXPORT wlSetKeyCallback(uint32_t callback) {
  LockSession::instance().setCallback(reinterpret_cast<LockSession::KeyCallback>(static_cast<uintptr_t>(callback)));
  return 1;
}

NLX_LOCK_EXPORT wlRestoreAll() {
  LockSession::instance().restoreAll();
  return 1;
}

NLX_LOCK_EXPORT wlDisableItem(uint32_t item, uint32_t disable) {
  if (!knownItem(item)) return 0;
  return LockSession::instance().disableItem(static_cast<ShellItem>(item), disable != 0) ? 1 : 0;
}

NLX_LOCK_EXPORT wlIsItemDisabled(uint32_t item) {
  return knownItem(item) && LockSession::instance().isItemDisabled(static_cast<ShellItem>(item)) ? 1 : 0;
}

// The logon screen of old systems is replaced by the per-user policy values that take
// Task Manager, locking, logging off and changing the password off the Ctrl+Alt+Del
// screen. No prompt, no restart and no administrator rights are needed; the values go
// back when the run ends.
NLX_LOCK_EXPORT wlInstallGina(uint32_t) { return LockSession::instance().installLogonPolicies() ? 1 : 0; }
NLX_LOCK_EXPORT wlUninstallGina(uint32_t) { return LockSession::instance().uninstallLogonPolicies() ? 1 : 0; }
NLX_LOCK_EXPORT wlIsGinaInstalled() { return LockSession::instance().logonPoliciesInstalled() ? 1 : 0; }
NLX_LOCK_EXPORT wlIsNTSystem() { return 1; }
NLX_LOCK_EXPORT wlNeedGinaInstall() { return LockSession::instance().logonPoliciesInstalled() ? 0 : 1; }

NLX_LOCK_EXPORT wlExitWindows(uint32_t flags) {
  return ExitWindowsEx(flags, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED) ? 1 : 0;
}

// (major << 24) | (minor << 16) | build, as the system itself reports it (the version
// calls of kernel32 answer what the program's manifest claims instead).
NLX_LOCK_EXPORT wlWinVersion() {
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto getVersion = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (getVersion == nullptr || getVersion(&info) != 0) return 0;
  return (info.dwMajorVersion << 24) | ((info.dwMinorVersion & 0xFF) << 16) | (info.dwBuildNumber & 0xFFFF);
}

// Bit 15 the key is down, bit 0 a toggle key is on.
NLX_LOCK_EXPORT wlGetKeyState(uint32_t virtualKey) {
  if (virtualKey == 0 || virtualKey > 0xFF) return 0;
  const bool down = (GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0;
  const bool on = (GetKeyState(static_cast<int>(virtualKey)) & 1) != 0;
  return (down ? 0x8000u : 0u) | (on ? 1u : 0u);
}

// Turns Caps Lock, Num Lock or Scroll Lock on or off with a press of the key; other keys
// have no state to set.
NLX_LOCK_EXPORT wlSetKeyState(uint32_t virtualKey, uint32_t on) {
  if (!isToggleKey(virtualKey)) return 0;
  if (((GetKeyState(static_cast<int>(virtualKey)) & 1) != 0) == (on != 0)) return 1;
  INPUT press[2] = {};
  for (INPUT& input : press) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
  }
  press[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, press, sizeof(INPUT)) == 2 ? 1 : 0;
}

NLX_LOCK_EXPORT wlIsAdmin() {
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                &administrators))
    return 0;
  BOOL member = FALSE;
  if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
  FreeSid(administrators);
  return member ? 1 : 0;
}

// Automatic log-on keeps a password readable in the machine's registry: the library does
// not set it up, and says so with 0.
NLX_LOCK_EXPORT wlEnableAutologin(uint32_t) { return 0; }

// direction 0: scan code to virtual key; 1: virtual key to scan code.
NLX_LOCK_EXPORT wlMapScancode(uint32_t code, uint32_t direction) {
  return MapVirtualKeyW(code, direction == 0 ? MAPVK_VSC_TO_VK_EX : MAPVK_VK_TO_VSC);
}

NLX_LOCK_EXPORT wlDisableDesktopIcon(uint32_t disable) {
  return LockSession::instance().disableItem(ShellItem::DesktopIcons, disable != 0) ? 1 : 0;
}

NLX_LOCK_EXPORT wlDesktopIconCount() {
  for (HWND icons : nlx::lock::shellItemWindows(ShellItem::DesktopIcons)) {
    DWORD_PTR count = 0;
    if (SendMessageTimeoutW(icons, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 500, &count))
      return static_cast<uint32_t>(count);
  }
  return 0;
}

NLX_LOCK_EXPORT wlRestoreDesktopIcons() {
  LockSession::instance().disableItem(ShellItem::DesktopIcons, false);
  return 1;
}

NLX_LOCK_EXPORT wlExit() {
  LockSession::instance().exit();
  return 1;
}

// Unloaded or ending with changes still made (the runtime calls wlExit first, so this is
// the path of an ending nobody announced): put back what can be put back from here.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_DETACH) LockSession::instance().restoreInHaste();
  return TRUE;
}
