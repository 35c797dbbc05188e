// One entry of a menu bar, the tray menu or the context menu, as the movie built it. The
// record, not the live menu, is the truth: the live menus are rebuilt from the records
// each time they open, so hidden and removed items keep their state.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "nlx/menus/menu_kind.h"

namespace nlx::menus {

// The label separator records carry.
inline constexpr char16_t kSeparatorText[] = u"---";

struct MenuItemRecord {
  std::u16string text;  // the label and the lookup key
  MenuKind kind = MenuKind::Main;
  uint32_t visible = 1;      // only the low byte counts
  uint32_t enableFlags = 0;  // MF_ENABLED or MF_GRAYED, handed to EnableMenuItem as is
  uint32_t checkFlags = 0;   // MF_CHECKED or MF_UNCHECKED, handed to CheckMenuItem as is
  HMENU menu = nullptr;      // the popup the item belongs to
  uint32_t id = 0;           // the command id
  bool removed = false;
  bool separator = false;

  bool shown() const { return (visible & 0xFF) != 0 && !removed; }
};

}  // namespace nlx::menus
