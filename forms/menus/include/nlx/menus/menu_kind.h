// Which of the three menus an item belongs to; the number is the kind the item records keep.
#pragma once

#include <cstdint>

namespace nlx::menus {

enum class MenuKind : uint32_t { Main = 0, Context = 1, Tray = 2 };

}  // namespace nlx::menus
