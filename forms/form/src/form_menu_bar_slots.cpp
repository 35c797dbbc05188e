// The slots of the form's own menu bar.

#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/form_menu_slots.h"

namespace nlx::forms {

// The main form numbers every menu of the application; a form without one numbers its own.
uint32_t FormMenuAndTraySlots::takeSharedCommandId() {
  Form* main = menuHost_.mainForm();
  return main != nullptr ? main->takeCommandId() : takeCommandId();
}

void FormMenuAndTraySlots::addMenu(const std::u16string& menuName) { menuBar_.addMenu(menuWindow(), menuName); }

void FormMenuAndTraySlots::removeMenu(const std::u16string& menuName) { menuBar_.removeMenu(menuWindow(), menuName); }

void FormMenuAndTraySlots::addMenuSeparator(const std::u16string& menuName) {
  menuBar_.addSeparator(menuWindow(), menuName, [this] { return takeSharedCommandId(); });
}

void FormMenuAndTraySlots::addMenuItem(const std::u16string& menuName, const std::u16string& itemText) {
  menuBar_.addItem(menuWindow(), menuName, itemText, [this] { return takeSharedCommandId(); });
}

void FormMenuAndTraySlots::removeMenuItem(const std::u16string& menuName, const std::u16string& itemText) {
  menuBar_.removeItem(menuWindow(), menuName, itemText);
}

void FormMenuAndTraySlots::setMenuItemChecked(const std::u16string& menuName, const std::u16string& itemText,
                                              bool checked) {
  menuBar_.setItemChecked(menuWindow(), menuName, itemText, checked);
}

void FormMenuAndTraySlots::setMenuItemEnabled(const std::u16string& menuName, const std::u16string& itemText,
                                              bool enabled) {
  menuBar_.setItemEnabled(menuWindow(), menuName, itemText, enabled);
}

void FormMenuAndTraySlots::setMenuItemVisible(const std::u16string& menuName, const std::u16string& itemText,
                                              bool visible) {
  menuBar_.setItemVisible(menuWindow(), menuName, itemText, visible);
}

void FormMenuAndTraySlots::rebuildMenuBar() { menuBar_.rebuild(menuWindow()); }

}  // namespace nlx::forms
