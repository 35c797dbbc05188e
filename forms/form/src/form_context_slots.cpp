// The slots of the application's context menu over the movies. They act on the host's
// state whichever form is asked; items are numbered by the main form.

#include "nlx/forms/form_host.h"
#include "nlx/forms/form_menu_slots.h"

namespace nlx::forms {

using menus::MenuKind;

// Asks the host for the menus directly, while the item slots below go through applicationMenus().
// Without menus the call does nothing, and the setting is not remembered here for later.
void FormMenuAndTraySlots::disableContextMenu() {
  if (menus::ApplicationMenus* menus = menuHost_.applicationMenus()) menus->setContextMenuEnabled(false);
}

void FormMenuAndTraySlots::enableContextMenu() {
  if (menus::ApplicationMenus* menus = menuHost_.applicationMenus()) menus->setContextMenuEnabled(true);
}

void FormMenuAndTraySlots::addContextSeparator() {
  // The command id is taken only once the menus are known to exist, so a call without them uses up
  // no number.
  if (menus::ApplicationMenus* menus = applicationMenus())
    menus->addSeparator(MenuKind::Context, takeApplicationCommandId());
}

void FormMenuAndTraySlots::addContextItem(const std::u16string& itemText) {
  // The id identifies the item when it is chosen; later changes find the item by its text instead.
  if (menus::ApplicationMenus* menus = applicationMenus())
    menus->addItem(MenuKind::Context, itemText, takeApplicationCommandId());
}

// The text must be the one given to addContextItem, as no id is handed back to the script.
void FormMenuAndTraySlots::setContextItemChecked(const std::u16string& itemText, bool checked) {
  if (menus::ApplicationMenus* menus = applicationMenus()) menus->setItemChecked(MenuKind::Context, itemText, checked);
}

void FormMenuAndTraySlots::setContextItemEnabled(const std::u16string& itemText, bool enabled) {
  if (menus::ApplicationMenus* menus = applicationMenus()) menus->setItemEnabled(MenuKind::Context, itemText, enabled);
}

void FormMenuAndTraySlots::setContextItemVisible(const std::u16string& itemText, bool visible) {
  if (menus::ApplicationMenus* menus = applicationMenus()) menus->setItemVisible(MenuKind::Context, itemText, visible);
}

void FormMenuAndTraySlots::removeContextItem(const std::u16string& itemText) {
  // The removed item's command id is not returned for reuse here.
  if (menus::ApplicationMenus* menus = applicationMenus()) menus->removeItem(MenuKind::Context, itemText);
}

}  // namespace nlx::forms
