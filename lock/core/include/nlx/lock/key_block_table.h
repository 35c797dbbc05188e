// Which key combinations the lock library swallows, and the decision for one key event.
// Portable, so the rules are tested natively; the keyboard hook feeds it what it sees.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nlx::lock {

// Virtual keys the rules name.
namespace vk {
inline constexpr uint32_t kRightButton = 0x02;
inline constexpr uint32_t kShift = 0x10, kControl = 0x11, kMenu = 0x12;
inline constexpr uint32_t kLeftWin = 0x5B, kRightWin = 0x5C;
inline constexpr uint32_t kLeftShift = 0xA0, kRightShift = 0xA1;
inline constexpr uint32_t kLeftControl = 0xA2, kRightControl = 0xA3;
inline constexpr uint32_t kLeftMenu = 0xA4, kRightMenu = 0xA5;
}  // namespace vk

// One blocked combination: a virtual key (0: the modifier keys themselves) held with at
// least the modifiers of the set (bits of lock::modifier). `notifyWindow` is the window
// the caller named when blocking it (0 for none).
struct KeyCombination {
  uint32_t virtualKey = 0;
  uint32_t modifiers = 0;
  uint32_t notifyWindow = 0;
};

// The modifier keys held down right now, as the hook has seen them go down and up.
class ModifierState {
 public:
  // Follows one key event; other keys leave the state alone.
  void observe(uint32_t virtualKey, bool down);
  // Bits of lock::modifier.
  uint32_t held() const;
  void clear() { alt_ = ctrl_ = win_ = 0; }

 private:
  // One bit per side, so releasing one of two held keys keeps the modifier down.
  uint8_t alt_ = 0, ctrl_ = 0, win_ = 0;
};

// True for the keys ModifierState follows.
bool isModifierKey(uint32_t virtualKey);

class KeyBlockTable {
 public:
  // Blocks the combination; blocking it again only updates the window. False for
  // modifier bits the library does not know, or a combination naming nothing.
  bool block(const KeyCombination& combination);
  // Lets it through again; false when it was not blocked.
  bool release(uint32_t virtualKey, uint32_t modifiers);
  bool isBlocked(uint32_t virtualKey, uint32_t modifiers) const;
  void releaseAll() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // In the order blocked; null past the end.
  const KeyCombination* at(size_t index) const { return index < entries_.size() ? &entries_[index] : nullptr; }
  // Whether any entry is the right mouse button, which needs a mouse hook.
  bool blocksRightButton() const { return isBlocked(vk::kRightButton, 0); }

  // The entry that swallows an event of `virtualKey` while `held` modifiers are down, or
  // null when the event passes. A key of a combination is swallowed on its way down and
  // up; a modifier blocked alone (virtual key 0) whenever it moves.
  const KeyCombination* match(uint32_t virtualKey, uint32_t held) const;

 private:
  std::vector<KeyCombination> entries_;
};

// The key a side-specific modifier stands for in the table (left and right Alt are Alt):
// combinations are entered with the keys a script names, events arrive with sides.
uint32_t genericKey(uint32_t virtualKey);

}  // namespace nlx::lock
