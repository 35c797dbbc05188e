// The slots of the application's tray icon and tray menu, and the application's two
// menu-type texts. They act on the host's state whichever form is asked; items are
// numbered by the main form.

#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/form_menu_slots.h"

namespace nlx::forms {

using menus::MenuKind;

menus::ApplicationMenus* FormMenuAndTraySlots::applicationMenus() {
  menus::ApplicationMenus* menus = menuHost_.applicationMenus();
  return menus != nullptr && menuHost_.mainForm() != nullptr ? menus : nullptr;
}

uint32_t FormMenuAndTraySlots::takeApplicationCommandId() { return menuHost_.mainForm()->takeCommandId(); }

HWND FormMenuAndTraySlots::mainWindow() {
  Form* main = menuHost_.mainForm();
  return main != nullptr ? main->formWindow() : nullptr;
}

void FormMenuAndTraySlots::removeTrayIcon() {
  if (menus::ApplicationMenus* menus = menuHost_.applicationMenus()) menus->trayIcon().remove();
}

void FormMenuAndTraySlots::addTraySeparator() {
  if (menus::ApplicationMenus* menus = applicationMenus())
    menus->addSeparator(MenuKind::Tray, takeApplicationCommandId());
}

void FormMenuAndTraySlots::addTrayItem(const std::u16string& itemText) {
  if (menus::ApplicationMenus* menus = applicationMenus())
    menus->addItem(MenuKind::Tray, itemText, takeApplicationCommandId());
}

void FormMenuAndTraySlots::setTrayItemChecked(const std::u16string& itemText, bool checked) {
  if (menus::ApplicationMenus* menus = applicationMenus()) menus->setItemChecked(MenuKind::Tray, itemText, checked);
}

void FormMenuAndTraySlots::setTrayItemEnabled(const std::u16string& itemText, bool enabled) {
  if (menus::ApplicationMenus* menus = applicationMenus()) menus->setItemEnabled(MenuKind::Tray, itemText, enabled);
}

void FormMenuAndTraySlots::setTrayItemVisible(const std::u16string& itemText, bool visible) {
  if (menus::ApplicationMenus* menus = applicationMenus()) menus->setItemVisible(MenuKind::Tray, itemText, visible);
}

void FormMenuAndTraySlots::removeTrayItem(const std::u16string& itemText) {
  if (menus::ApplicationMenus* menus = applicationMenus()) menus->removeItem(MenuKind::Tray, itemText);
}

void FormMenuAndTraySlots::setTrayIcon(const std::u16string& iconPath) {
  if (menus::ApplicationMenus* menus = menuHost_.applicationMenus()) menus->trayIcon().setIconFile(iconPath);
}

void FormMenuAndTraySlots::showTrayBalloon(const std::u16string& title, const std::u16string& text,
                                           const std::u16string& iconKind, int32_t timeout, const std::u16string& tag) {
  if (menus::ApplicationMenus* menus = menuHost_.applicationMenus())
    menus->trayIcon().showBalloon(title, text, iconKind, timeout, tag);
}

void FormMenuAndTraySlots::showTrayIcon() {
  menus::ApplicationMenus* menus = applicationMenus();
  if (menus != nullptr) menus->trayIcon().show(mainWindow());
}

void FormMenuAndTraySlots::setTrayTip(const std::u16string& tip) {
  if (menus::ApplicationMenus* menus = menuHost_.applicationMenus()) menus->trayIcon().setTip(tip);
}

std::u16string FormMenuAndTraySlots::getAppMenuType1() {
  menus::ApplicationMenus* menus = menuHost_.applicationMenus();
  return menus != nullptr ? menus->menuType1() : u"normal";
}

void FormMenuAndTraySlots::setAppMenuType1(const std::u16string& text) {
  if (menus::ApplicationMenus* menus = menuHost_.applicationMenus()) menus->setMenuType1(text);
}

std::u16string FormMenuAndTraySlots::getAppMenuType2() {
  menus::ApplicationMenus* menus = menuHost_.applicationMenus();
  return menus != nullptr ? menus->menuType2() : u"normal";
}

void FormMenuAndTraySlots::setAppMenuType2(const std::u16string& text) {
  if (menus::ApplicationMenus* menus = menuHost_.applicationMenus()) menus->setMenuType2(text);
}

}  // namespace nlx::forms
