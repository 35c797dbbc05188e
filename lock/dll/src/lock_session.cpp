#include "lock_session.h"

#include "nlx/lock/lock_exports.h"
#include "nlx/lock/policy_values.h"
#include "nlx/lock/restore_note.h"
#include "nlx/lock/shell_items.h"

namespace nlx::lock {
namespace {

// Posted to the window named with a blocked combination when it swallows a press:
// wParam the virtual key, lParam the modifiers.
UINT blockedKeyMessage() {
  static const UINT message = RegisterWindowMessageW(L"nlxLockKeySwallowed");
  return message;
}

LPTOP_LEVEL_EXCEPTION_FILTER previousCrashFilter = nullptr;

LONG WINAPI restoreOnCrash(EXCEPTION_POINTERS* exception) {
  LockSession::instance().restoreInHaste();
  return previousCrashFilter != nullptr ? previousCrashFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

LockSession& LockSession::instance() {
  static LockSession session;
  return session;
}

bool LockSession::filterEvent(uint32_t virtualKey, bool down, bool altHeld) {
  return instance().filter(virtualKey, down, altHeld);
}

bool LockSession::filter(uint32_t virtualKey, bool down, bool altHeld) {
  KeyCombination swallowed;
  HWND sendWindow, postWindow;
  UINT sendMessage, postMessage;
  KeyCallback callback;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (virtualKey != vk::kRightButton) modifiers_.observe(virtualKey, down);
    const uint32_t held = modifiers_.held() | (altHeld ? modifier::kAlt : 0);
    const KeyCombination* entry = keys_.match(virtualKey, held);
    if (entry == nullptr) return false;
    if (!down) return true;
    swallowed = *entry;
    sendWindow = sendWindow_, postWindow = postWindow_;
    sendMessage = sendMessage_, postMessage = postMessage_;
    callback = callback_;
  }
  // Told outside the lock and never waiting long: a hook that stalls loses its place.
  const WPARAM key = virtualKey;
  const LPARAM held = swallowed.modifiers;
  if (swallowed.notifyWindow != 0)
    PostMessageW(reinterpret_cast<HWND>(static_cast<uintptr_t>(swallowed.notifyWindow)), blockedKeyMessage(), key,
                 held);
  if (postWindow != nullptr) PostMessageW(postWindow, postMessage, key, held);
  if (sendWindow != nullptr) SendMessageTimeoutW(sendWindow, sendMessage, key, held, SMTO_ABORTIFHUNG, 100, nullptr);
  if (callback != nullptr) callback(virtualKey, swallowed.modifiers);
  return true;
}

bool LockSession::disableKey(HWND window, uint32_t virtualKey, uint32_t modifiers, bool disable) {
  bool changed = false, rightButton = false, anyBlocked = false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (disable) {
      KeyCombination combination{virtualKey, modifiers, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window))};
      changed = keys_.block(combination);
    } else {
      changed = keys_.release(virtualKey, modifiers);
    }
    rightButton = keys_.blocksRightButton();
    anyBlocked = !keys_.empty();
  }
  if (anyBlocked && !hooks_.start()) return false;
  hooks_.wantMouseHook(rightButton);
  return changed;
}

bool LockSession::isKeyDisabled(uint32_t virtualKey, uint32_t modifiers) {
  std::lock_guard<std::mutex> hold(mutex_);
  return keys_.isBlocked(virtualKey, modifiers);
}

uint32_t LockSession::disabledKey(uint32_t index) {
  std::lock_guard<std::mutex> hold(mutex_);
  const KeyCombination* entry = keys_.at(index);
  return entry != nullptr ? (entry->modifiers << 16) | entry->virtualKey : 0xFFFFFFFFu;
}

void LockSession::setSendTarget(HWND window, UINT message) {
  std::lock_guard<std::mutex> hold(mutex_);
  sendWindow_ = window;
  sendMessage_ = message;
}

void LockSession::setPostTarget(HWND window, UINT message) {
  std::lock_guard<std::mutex> hold(mutex_);
  postWindow_ = window;
  postMessage_ = message;
}

void LockSession::setCallback(KeyCallback callback) {
  std::lock_guard<std::mutex> hold(mutex_);
  callback_ = callback;
}

void LockSession::ledgerChanged() {
  guardAgainstCrashes();
  keepNote(ledger_);
}

// Once the library changes anything outside the process, a crash puts it back too.
void LockSession::guardAgainstCrashes() {
  if (crashGuard_ || ledger_.empty()) return;
  crashGuard_ = true;
  previousCrashFilter = SetUnhandledExceptionFilter(&restoreOnCrash);
}

bool LockSession::disableItem(ShellItem item, bool disable) {
  if (disable) {
    if (ledger_.hidItem(item)) return true;
    const bool showing = shellItemShowing(item);
    // Entered first: a kill between the two still leaves a note that shows it again.
    ledger_.itemHidden(item, showing);
    ledgerChanged();
    showShellItem(item, false);
    return true;
  }
  if (!ledger_.hidItem(item)) return false;  // not hidden by this library: not ours to show
  showShellItem(item, true);
  ledger_.itemRestored(item);
  ledgerChanged();
  return true;
}

bool LockSession::isItemDisabled(ShellItem item) { return ledger_.hidItem(item); }

bool LockSession::installLogonPolicies() {
  bool all = true;
  for (PolicyValue value : kLogonScreenPolicies) {
    bool entered = false;
    for (const PriorPolicy& prior : ledger_.changedPolicies()) entered = entered || prior.value == value;
    if (!entered) {
      ledger_.policySet(value, readPolicyValue(value));
      ledgerChanged();
    }
    all = writePolicyValue(value, 1) && all;
  }
  logonPolicies_ = true;
  return all;
}

bool LockSession::uninstallLogonPolicies() {
  if (!logonPolicies_) return false;
  const RestoreLedger before = ledger_;
  for (const PriorPolicy& prior : before.changedPolicies()) {
    writePolicyValue(prior.value, prior.previous);
    ledger_.policyRestored(prior.value);
  }
  logonPolicies_ = false;
  ledgerChanged();
  return true;
}

bool LockSession::logonPoliciesInstalled() {
  for (PolicyValue value : kLogonScreenPolicies)
    if (readPolicyValue(value).value_or(0) != 1) return false;
  return true;
}

void LockSession::restoreAll() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    keys_.releaseAll();
  }
  hooks_.wantMouseHook(false);
  undoLedger(ledger_);
  ledger_.clear();
  logonPolicies_ = false;
  keepNote(ledger_);
}

void LockSession::exit() {
  restoreAll();
  hooks_.stop();
}

void LockSession::restoreInHaste() {
  if (ledger_.empty()) return;
  undoLedger(ledger_, nullptr, true);
  ledger_.clear();
  keepNote(ledger_);
}

}  // namespace nlx::lock
