#include "nlx/menus/menu_click.h"

#include <string_view>

namespace nlx::menus {

std::u16string menuCommandName(const std::u16string& label) {
  constexpr std::u16string_view kReplaced = u"(),\".{} ";
  std::u16string name;
  name.reserve(label.size());
  for (char16_t c : label) {
    if (c == u'&') continue;
    name.push_back(kReplaced.find(c) != std::u16string_view::npos ? u'_' : c);
  }
  return name;
}

MenuClickTexts menuClickTexts(MenuKind kind, const std::u16string& label) {
  const std::u16string name = menuCommandName(label);
  const char16_t* type = u"MenuClick_";
  const char16_t* target = u"Menu.Main";
  if (kind == MenuKind::Context) {
    type = u"ContextMenuClick_";
    target = u"Menu.Context";
  } else if (kind == MenuKind::Tray) {
    type = u"TrayMenuClick_";
    target = u"Menu.Tray";
  }
  const std::u16string typeText = std::u16string(type) + name;
  return {typeText, target, u"on" + typeText, u"menu_" + name, name};
}

}  // namespace nlx::menus
