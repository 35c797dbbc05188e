// The slots of the form's own menu bar.

#include "nlx/forms/form_menu_slots.h"

namespace nlx::forms {

void FormMenuAndTraySlots::addMenu(const std::u16string& menuName) { menuBar_.addMenu(menuWindow(), menuName); }

void FormMenuAndTraySlots::removeMenu(const std::u16string& menuName) { menuBar_.removeMenu(menuWindow(), menuName); }

void FormMenuAndTraySlots::addMenuSeparator(const std::u16string& menuName) {
  menuBar_.addSeparator(menuWindow(), menuName);
}

void FormMenuAndTraySlots::addMenuItem(const std::u16string& menuName, const std::u16string& itemText) {
  menuBar_.addItem(menuWindow(), menuName, itemText);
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
