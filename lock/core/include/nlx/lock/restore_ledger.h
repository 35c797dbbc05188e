// What the lock library has changed outside its own process and how to put it back: shell
// windows it hid that were showing, and the policy values it set with what they held
// before. Kept as the changes happen and written to a note, so a later run can undo what
// a run that was killed left behind. Portable: the Windows side does the changing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nlx/lock/lock_exports.h"

namespace nlx::lock {

// The per-user policy values that take entries away from the Ctrl+Alt+Del screen. Only
// these may be named by a note: a note is a file anyone could edit, and restoring from it
// must not write anything else.
enum class PolicyValue : uint8_t { DisableTaskMgr, DisableLockWorkstation, DisableChangePassword, NoLogoff };
inline constexpr PolicyValue kLogonScreenPolicies[] = {PolicyValue::DisableTaskMgr, PolicyValue::DisableLockWorkstation,
                                                       PolicyValue::DisableChangePassword, PolicyValue::NoLogoff};

// Key under HKEY_CURRENT_USER and value name.
struct PolicyLocation {
  const char16_t* key;
  const char16_t* name;
};
PolicyLocation policyLocation(PolicyValue value);

// A value's state before the library set it: absent, or a 32-bit number.
struct PriorPolicy {
  PolicyValue value;
  std::optional<uint32_t> previous;
};

// Identifies the run a note belongs to: a process id is reused, its start time with it is not.
struct NoteOwner {
  uint32_t processId = 0;
  uint64_t startTime = 0;
  bool operator==(const NoteOwner&) const = default;
};

class RestoreLedger {
 public:
  // The library hid `item`. Only an item that was showing needs showing again; the first
  // record of an item stands, so hiding twice does not forget that it was showing.
  void itemHidden(ShellItem item, bool wasVisible);
  // The item is back as it was: nothing left to do for it.
  void itemRestored(ShellItem item);
  bool hidItem(ShellItem item) const;
  // Items to show again, in the order hidden.
  const std::vector<ShellItem>& hiddenItems() const { return items_; }

  // The library set `value`; the first prior state recorded stands.
  void policySet(PolicyValue value, std::optional<uint32_t> previous);
  void policyRestored(PolicyValue value);
  const std::vector<PriorPolicy>& changedPolicies() const { return policies_; }

  bool empty() const { return items_.empty() && policies_.empty(); }
  void clear() {
    items_.clear();
    policies_.clear();
  }

  // The note's text, UTF-8 lines.
  std::string noteText(const NoteOwner& owner) const;
  // Reads a note; false (and `ledger` empty) for text that is not a whole note of this
  // library: a damaged note is left alone rather than half obeyed.
  static bool fromNoteText(std::string_view text, RestoreLedger* ledger, NoteOwner* owner);

 private:
  std::vector<ShellItem> items_;
  std::vector<PriorPolicy> policies_;
};

// The note's file name for a process: one note per run, so runs side by side keep apart.
std::u16string noteFileName(uint32_t processId);
// True for names noteFileName makes.
bool isNoteFileName(std::u16string_view name);

}  // namespace nlx::lock
