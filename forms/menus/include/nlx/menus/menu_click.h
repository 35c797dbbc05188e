// What a chosen menu item tells the movie: the item's name as the movie's scripts can
// spell it, the event record type and target, and the callback of the "function" action.
// Portable.
#pragma once

#include <string>

#include "nlx/menus/menu_kind.h"

namespace nlx::menus {

// The label without "&", and "(", ")", ",", '"', ".", "{", "}" and spaces as "_":
// "&Open file..." gives "Open_file___".
std::u16string menuCommandName(const std::u16string& label);

struct MenuClickTexts {
  std::u16string eventType;     // "MenuClick_Open_file___"
  std::u16string eventTarget;   // "Menu.Main", "Menu.Context" or "Menu.Tray"
  std::u16string callbackPath;  // "onMenuClick_Open_file___", ...
  std::u16string variableName;  // "menu_Open_file___"
  std::u16string frameLabel;    // "Open_file___"
};
MenuClickTexts menuClickTexts(MenuKind kind, const std::u16string& label);

}  // namespace nlx::menus
