// The words a project file uses for numbered settings, shared by reading and inspecting.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace nlx::pack {

using NamedValue = std::pair<std::string_view, int32_t>;
using NameTable = std::span<const NamedValue>;

inline constexpr NamedValue kKindNames[] = {{"ordinary", 0}, {"screensaver", 1}, {"kiosk", 2}};
inline constexpr NamedValue kWindowModeNames[] = {{"normal", 0}, {"alpha", 1}, {"shape", 2}, {"transparent", 3}};
inline constexpr NamedValue kBorderStyleNames[] = {{"standard", 0},     {"sizeablestandard", 1}, {"tool", 2},
                                                   {"sizeabletool", 3}, {"dialog", 4},           {"noborder", 5}};
inline constexpr NamedValue kInitialStateNames[] = {{"normal", 0}, {"minimized", 1}, {"maximized", 2}};
inline constexpr NamedValue kUnitNames[] = {{"pixels", 0}, {"percent", 1}};
inline constexpr NamedValue kButtonModeNames[] = {{"pass", 0}, {"swallow", 1}, {"drag", 2}};

struct StyleName {
  std::string_view name;
  int32_t windowMode;
  int32_t borderStyle;
};
inline constexpr StyleName kStyleNames[] = {
    {"standard", 0, 0}, {"sizeablestandard", 0, 1}, {"tool", 0, 2},        {"sizeabletool", 0, 3},
    {"dialog", 0, 4},   {"noborder", 0, 5},         {"transparent", 3, 0},
};

}  // namespace nlx::pack
