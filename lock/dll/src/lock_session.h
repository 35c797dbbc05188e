// Everything one process's lock library holds: the blocked key combinations and who hears
// of a swallowed one, the shell items hidden and the policy values set, with the ledger
// and note that put them back. Every change outside the process is entered in the ledger
// before it is made, and the note follows the ledger, so a run killed at any point leaves
// a note that covers what it changed.
#pragma once
#include <windows.h>
#include <cstdint>
#include <mutex>

#include "hook_thread.h"
#include "nlx/lock/key_block_table.h"
#include "nlx/lock/restore_ledger.h"

namespace nlx::lock {

class LockSession {
 public:
  using KeyCallback = void(WINAPI*)(uint32_t virtualKey, uint32_t modifiers);

  static LockSession& instance();

  bool disableKey(HWND window, uint32_t virtualKey, uint32_t modifiers, bool disable);
  bool isKeyDisabled(uint32_t virtualKey, uint32_t modifiers);
  // (modifiers << 16) | virtual key of the entry at `index`, or 0xFFFFFFFF past the end.
  uint32_t disabledKey(uint32_t index);
  void setSendTarget(HWND window, UINT message);
  void setPostTarget(HWND window, UINT message);
  void setCallback(KeyCallback callback);

  bool disableItem(ShellItem item, bool disable);
  bool isItemDisabled(ShellItem item);

  // The logon-screen stand-in: the policy values set to 1, or put back.
  bool installLogonPolicies();
  bool uninstallLogonPolicies();
  bool logonPoliciesInstalled();

  // Every key through again, every item and value back, the note gone.
  void restoreAll();
  // restoreAll, and the hook thread ended.
  void exit();
  // The process ends or crashes with changes still made: put back without waiting for
  // other processes and without the hook thread, which may be gone.
  void restoreInHaste();

 private:
  LockSession() = default;
  static bool filterEvent(uint32_t virtualKey, bool down, bool altHeld);
  bool filter(uint32_t virtualKey, bool down, bool altHeld);
  void ledgerChanged();
  void guardAgainstCrashes();

  std::mutex mutex_;  // the table, the modifiers and the targets: the hook thread reads them
  KeyBlockTable keys_;
  ModifierState modifiers_;
  HWND sendWindow_ = nullptr, postWindow_ = nullptr;
  UINT sendMessage_ = 0, postMessage_ = 0;
  KeyCallback callback_ = nullptr;

  RestoreLedger ledger_;  // the calling thread's only
  bool logonPolicies_ = false;
  bool crashGuard_ = false;
  HookThread hooks_{&LockSession::filterEvent};
};

}  // namespace nlx::lock
