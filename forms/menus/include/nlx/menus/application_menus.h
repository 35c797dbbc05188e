// The menus that belong to the application rather than to one form: the tray menu and
// the context menu over the movies, each one popup with its item records, whether the
// context menu is on, the two menu-type texts kept for runtime modules, and the tray icon.
// Item ids come from the caller (the main form's counter).
//
// Runs on the window thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "nlx/menus/menu_item_book.h"
#include "nlx/menus/tray_icon.h"

namespace nlx::menus {

class ApplicationMenus {
 public:
  ApplicationMenus() = default;
  ApplicationMenus(const ApplicationMenus&) = delete;
  ApplicationMenus& operator=(const ApplicationMenus&) = delete;
  ~ApplicationMenus() { destroy(); }

  // Makes the two menus, each holding the one popup that pops up. False when either
  // cannot be made (the menus are then simply absent).
  bool create();
  // Takes the icon out of the tray, destroys its loaded image and the menus; safe to
  // repeat.
  void destroy();
  bool created() const { return trayMenu_ != nullptr && contextMenu_ != nullptr; }

  // `kind` is Tray or Context. Operations naming an item that does not exist do nothing.
  void addItem(MenuKind kind, const std::u16string& text, uint32_t id);
  void addSeparator(MenuKind kind, uint32_t id);
  void removeItem(MenuKind kind, const std::u16string& text);
  void setItemChecked(MenuKind kind, const std::u16string& text, bool checked);
  void setItemEnabled(MenuKind kind, const std::u16string& text, bool enabled);
  void setItemVisible(MenuKind kind, const std::u16string& text, bool visible);
  // The record of a chosen tray or context command, null when it is neither.
  MenuItemRecord* findCommand(uint32_t id, MenuKind* kind);

  void setContextMenuEnabled(bool enabled) { contextEnabled_ = enabled; }
  bool contextMenuEnabled() const { return contextEnabled_; }
  // The context menu replaces the player's own while it is on and shows an item.
  bool contextMenuShowsItems() const { return contextEnabled_ && contextBook_.hasShownItem(); }

  // Makes the popup of a tray or context menu again from its records.
  void rebuild(MenuKind kind);
  // Rebuilds the menu and pops it up at the screen point for `owner`, which hears the
  // chosen item as WM_COMMAND. The context menu pops up only while it is on.
  void popup(MenuKind kind, HWND owner, POINT at);
  HMENU popupHandle(MenuKind kind) const;

  const std::u16string& menuType1() const { return menuType1_; }
  const std::u16string& menuType2() const { return menuType2_; }
  void setMenuType1(const std::u16string& text) { menuType1_ = text; }
  void setMenuType2(const std::u16string& text) { menuType2_ = text; }

  TrayIcon& trayIcon() { return trayIcon_; }

 private:
  MenuItemBook* book(MenuKind kind);
  static HMENU makeMenuWithPopup();

  HMENU trayMenu_ = nullptr;
  HMENU contextMenu_ = nullptr;
  MenuItemBook trayBook_;
  MenuItemBook contextBook_;
  bool contextEnabled_ = true;
  std::u16string menuType1_ = u"normal";
  std::u16string menuType2_ = u"normal";
  TrayIcon trayIcon_;
};

}  // namespace nlx::menus
