#include "nlx/kiosk/kiosk_module.h"

#include <cstdint>
#include <string>
#include <vector>

#include "nlx/kiosk/current_directory.h"
#include "nlx/lock/lock_exports.h"
#include "nlx/sdk/function_method.h"

namespace nlx::kiosk {
namespace {

using lock::modifier::kAlt;
using lock::modifier::kCtrl;
using lock::modifier::kWin;

constexpr uint32_t kEscape = 0x1B, kF4 = 0x73, kTab = 0x09, kApps = 0x5D, kDelete = 0x2E, kRightButton = 0x02;

// A key method: the combination and whether it is blocked or let through.
struct KeyMethod {
  const char16_t* name;
  uint32_t virtualKey;
  uint32_t modifiers;
  uint32_t disable;
  bool needsLogonScreen;  // Ctrl+Alt+Del is the logon screen's to block
};

constexpr KeyMethod kKeyMethods[] = {
    {u"disableAltEsc", kEscape, kAlt, 1, false},
    {u"disableAltF4", kF4, kAlt, 1, false},
    {u"disableAltTab", kTab, kAlt, 1, false},
    {u"disableAppKey", kApps, 0, 1, false},
    {u"disableCtrlAltDel", kDelete, kAlt | kCtrl, 1, true},
    {u"disableCtrlEsc", kEscape, kCtrl, 1, false},
    {u"disableRMouseButton", kRightButton, 0, 1, false},
    {u"disableWinKey", 0, kWin, 1, false},
    {u"enableAltEsc", kEscape, kAlt, 0, false},
    {u"enableAltF4", kF4, kAlt, 0, false},
    {u"enableAltTab", kTab, kAlt, 0, false},
    {u"enableAppKey", kApps, 0, 0, false},
    {u"enableCtrlAltDel", kDelete, kAlt | kCtrl, 0, true},
    {u"enableCtrlEsc", kEscape, kCtrl, 0, false},
    {u"enableRMouseButton", kRightButton, 0, 0, false},
    {u"enableWinKey", 0, kWin, 0, false},
};

struct ItemMethod {
  const char16_t* name;
  lock::ShellItem item;
  uint32_t disable;
};

constexpr ItemMethod kItemMethods[] = {
    {u"disableWindowsDesktop", lock::ShellItem::Desktop, 1},
    {u"disableWindowsStartButton", lock::ShellItem::StartButton, 1},
    {u"disableWindowsTaskbar", lock::ShellItem::Taskbar, 1},
    {u"enableWindowsDesktop", lock::ShellItem::Desktop, 0},
    {u"enableWindowsStartButton", lock::ShellItem::StartButton, 0},
    {u"enableWindowsTaskbar", lock::ShellItem::Taskbar, 0},
};

uint32_t windowValue(sdk::FormBase& form) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(form.getWindow()));
}

}  // namespace

KioskModule::KioskModule(LockCalls& lock)
    : PluginModule(u"nlx runtime", u"1.0.0", u"nlx.Application.Kiosk"), lock_(lock) {}

bool KioskModule::registerMethods() {
  if (!lock_.load()) return false;
  using Arguments = std::vector<std::u16string>;
  const auto add = [this](const char16_t* name, auto work) {
    addMethod(new sdk::FunctionMethod(name, [work](sdk::FormBase& form, const Arguments&) {
      work(form);
      return std::u16string();
    }));
  };
  for (const KeyMethod& method : kKeyMethods) {
    add(method.name, [this, method](sdk::FormBase& form) {
      if (method.needsLogonScreen && lock_.isGinaInstalled() == 0) return;
      // Only Alt+Esc names the calling form's window, and only when blocking it.
      const bool namesWindow = method.virtualKey == kEscape && method.modifiers == kAlt && method.disable == 1;
      lock_.disableKey(namesWindow ? windowValue(form) : 0, method.virtualKey, method.modifiers, method.disable);
    });
  }
  for (const ItemMethod& method : kItemMethods)
    add(method.name,
        [this, method](sdk::FormBase&) { lock_.disableItem(static_cast<uint32_t>(method.item), method.disable); });
  add(u"installLoginScreen", [this](sdk::FormBase&) {
    // The library's files lie in its folder; the caller's directory comes back whatever
    // the library answers.
    const CurrentDirectoryScope inLibraryFolder(lock_.libraryFolder());
    if (lock_.isGinaInstalled() == 0) lock_.installGina(lock::kInstallGinaArgument);
  });
  add(u"uninstallLoginScreen", [this](sdk::FormBase&) {
    if (lock_.isGinaInstalled() != 0) lock_.uninstallGina(lock::kUninstallGinaArgument);
  });
  return true;
}

}  // namespace nlx::kiosk
