#include "nlx/menus/application_menus.h"

namespace nlx::menus {

HMENU ApplicationMenus::makeMenuWithPopup() {
  HMENU menu = CreateMenu();
  if (menu == nullptr) return nullptr;
  HMENU popup = CreatePopupMenu();
  if (popup == nullptr || !AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), nullptr)) {
    if (popup != nullptr) DestroyMenu(popup);
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

bool ApplicationMenus::create() {
  if (trayMenu_ == nullptr) trayMenu_ = makeMenuWithPopup();
  if (contextMenu_ == nullptr) contextMenu_ = makeMenuWithPopup();
  return created();
}

void ApplicationMenus::destroy() {
  trayIcon_.release();
  // Destroying a menu destroys its popups too.
  if (trayMenu_ != nullptr) DestroyMenu(trayMenu_);
  if (contextMenu_ != nullptr) DestroyMenu(contextMenu_);
  trayMenu_ = contextMenu_ = nullptr;
}

HMENU ApplicationMenus::popupHandle(MenuKind kind) const {
  HMENU menu = kind == MenuKind::Tray ? trayMenu_ : kind == MenuKind::Context ? contextMenu_ : nullptr;
  return menu != nullptr ? GetSubMenu(menu, 0) : nullptr;
}

MenuItemBook* ApplicationMenus::book(MenuKind kind) {
  if (popupHandle(kind) == nullptr) return nullptr;
  return kind == MenuKind::Tray ? &trayBook_ : &contextBook_;
}

void ApplicationMenus::addItem(MenuKind kind, const std::u16string& text, uint32_t id) {
  if (MenuItemBook* records = book(kind)) records->addItem(text, kind, popupHandle(kind), id);
}

void ApplicationMenus::addSeparator(MenuKind kind, uint32_t id) {
  if (MenuItemBook* records = book(kind)) records->addSeparator(kind, popupHandle(kind), id);
}

void ApplicationMenus::removeItem(MenuKind kind, const std::u16string& text) {
  MenuItemBook* records = book(kind);
  if (MenuItemRecord* record = records ? records->findByText(popupHandle(kind), text) : nullptr) record->removed = true;
}

void ApplicationMenus::setItemChecked(MenuKind kind, const std::u16string& text, bool checked) {
  MenuItemBook* records = book(kind);
  if (MenuItemRecord* record = records ? records->findByText(popupHandle(kind), text) : nullptr)
    record->checkFlags = checked ? MF_CHECKED : MF_UNCHECKED;
}

void ApplicationMenus::setItemEnabled(MenuKind kind, const std::u16string& text, bool enabled) {
  MenuItemBook* records = book(kind);
  if (MenuItemRecord* record = records ? records->findByText(popupHandle(kind), text) : nullptr)
    record->enableFlags = enabled ? MF_ENABLED : MF_GRAYED;
}

void ApplicationMenus::setItemVisible(MenuKind kind, const std::u16string& text, bool visible) {
  MenuItemBook* records = book(kind);
  if (MenuItemRecord* record = records ? records->findByText(popupHandle(kind), text) : nullptr)
    record->visible = visible ? 1 : 0;
}

MenuItemRecord* ApplicationMenus::findCommand(uint32_t id, MenuKind* kind) {
  if (MenuItemRecord* record = trayBook_.findById(id)) {
    *kind = MenuKind::Tray;
    return record;
  }
  if (MenuItemRecord* record = contextBook_.findById(id)) {
    *kind = MenuKind::Context;
    return record;
  }
  return nullptr;
}

void ApplicationMenus::rebuild(MenuKind kind) {
  if (MenuItemBook* records = book(kind)) records->rebuildPopup(popupHandle(kind));
}

void ApplicationMenus::popup(MenuKind kind, HWND owner, POINT at) {
  if (owner == nullptr || (kind == MenuKind::Context && !contextEnabled_)) return;
  HMENU popup = popupHandle(kind);
  if (popup == nullptr) return;
  rebuild(kind);
  SetForegroundWindow(owner);
  TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x, at.y, 0, owner, nullptr);
  // Lets the menu close when the user clicks elsewhere.
  PostMessageW(owner, WM_USER, 0, 0);
}

}  // namespace nlx::menus
