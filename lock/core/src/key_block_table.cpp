#include "nlx/lock/key_block_table.h"

#include <algorithm>

#include "nlx/lock/lock_exports.h"

namespace nlx::lock {
namespace {

// The modifier bit a key moves and which of the two side bits it is; 0 for other keys.
struct ModifierKey {
  uint32_t bit;
  uint8_t side;
};

ModifierKey modifierKey(uint32_t key) {
  switch (key) {
    case vk::kMenu:
    case vk::kLeftMenu: return {modifier::kAlt, 1};
    case vk::kRightMenu: return {modifier::kAlt, 2};
    case vk::kControl:
    case vk::kLeftControl: return {modifier::kCtrl, 1};
    case vk::kRightControl: return {modifier::kCtrl, 2};
    case vk::kLeftWin: return {modifier::kWin, 1};
    case vk::kRightWin: return {modifier::kWin, 2};
    default: return {0, 0};
  }
}

}  // namespace

bool isModifierKey(uint32_t virtualKey) { return modifierKey(virtualKey).bit != 0; }

uint32_t genericKey(uint32_t virtualKey) {
  switch (virtualKey) {
    case vk::kLeftShift:
    case vk::kRightShift: return vk::kShift;
    case vk::kLeftControl:
    case vk::kRightControl: return vk::kControl;
    case vk::kLeftMenu:
    case vk::kRightMenu: return vk::kMenu;
    default: return virtualKey;
  }
}

void ModifierState::observe(uint32_t virtualKey, bool down) {
  const ModifierKey key = modifierKey(virtualKey);
  uint8_t* sides = key.bit == modifier::kAlt    ? &alt_
                   : key.bit == modifier::kCtrl ? &ctrl_
                   : key.bit == modifier::kWin  ? &win_
                                                : nullptr;
  if (sides == nullptr) return;
  if (down) *sides |= key.side;
  else *sides &= static_cast<uint8_t>(~key.side);
}

uint32_t ModifierState::held() const {
  return (alt_ ? modifier::kAlt : 0) | (ctrl_ ? modifier::kCtrl : 0) | (win_ ? modifier::kWin : 0);
}

bool KeyBlockTable::block(const KeyCombination& combination) {
  if ((combination.modifiers & ~modifier::kKnown) != 0) return false;
  if (combination.virtualKey == 0 && combination.modifiers == 0) return false;
  if (combination.virtualKey > 0xFF) return false;
  for (KeyCombination& entry : entries_) {
    if (entry.virtualKey == combination.virtualKey && entry.modifiers == combination.modifiers) {
      entry.notifyWindow = combination.notifyWindow;
      return true;
    }
  }
  entries_.push_back(combination);
  return true;
}

bool KeyBlockTable::release(uint32_t virtualKey, uint32_t modifiers) {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const KeyCombination& entry) {
    return entry.virtualKey == virtualKey && entry.modifiers == modifiers;
  });
  if (found == entries_.end()) return false;
  entries_.erase(found);
  return true;
}

bool KeyBlockTable::isBlocked(uint32_t virtualKey, uint32_t modifiers) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const KeyCombination& entry) {
    return entry.virtualKey == virtualKey && entry.modifiers == modifiers;
  });
}

const KeyCombination* KeyBlockTable::match(uint32_t virtualKey, uint32_t held) const {
  const uint32_t movedModifier = modifierKey(virtualKey).bit;
  const uint32_t key = genericKey(virtualKey);
  for (const KeyCombination& entry : entries_) {
    if (entry.virtualKey == 0) {
      if ((movedModifier & entry.modifiers) != 0) return &entry;
    } else if (entry.virtualKey == key && (held & entry.modifiers) == entry.modifiers) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace nlx::lock
