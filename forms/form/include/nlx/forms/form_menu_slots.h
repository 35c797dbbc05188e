// The table slots of a form's menu bar, the tray icon and the context menu (67 to 100 of
// FormBase), and the program's side of them: the bar opening, a chosen item, the tray
// icon's messages. The menu bar is the form's own; the tray and context menus and the
// tray icon are the application's (its host's), whichever form is asked, and their ids
// come from the main form's counter. A class of its own between FormBase and Form:
// overriding here leaves the slot order, which FormBase fixes, as it is.
//
// The slots live in three files by what they act on: form_menu_bar_slots.cpp,
// form_tray_slots.cpp and form_context_slots.cpp; form_menu_commands.cpp answers the
// window's menu and tray messages.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "nlx/menus/application_menus.h"
#include "nlx/menus/menu_bar.h"
#include "nlx/sdk/form_base.h"

namespace nlx::forms {

class FormHost;

class FormMenuAndTraySlots : public sdk::FormBase {
 public:
  explicit FormMenuAndTraySlots(FormHost& host) : menuHost_(host) {}

  // The form's menu bar.
  void addMenuSeparator(const std::u16string& menuName) override;
  void addMenu(const std::u16string& menuName) override;
  void addMenuItem(const std::u16string& menuName, const std::u16string& itemText) override;
  void setMenuItemChecked(const std::u16string& menuName, const std::u16string& itemText, bool checked) override;
  void setMenuItemEnabled(const std::u16string& menuName, const std::u16string& itemText, bool enabled) override;
  void setMenuItemVisible(const std::u16string& menuName, const std::u16string& itemText, bool visible) override;
  void removeMenu(const std::u16string& menuName) override;
  void removeMenuItem(const std::u16string& menuName, const std::u16string& itemText) override;
  void setMenuAction(const std::u16string& action) override { mainMenuAction = action; }

  // The tray icon and its menu.
  void removeTrayIcon() override;
  void addTraySeparator() override;
  void addTrayItem(const std::u16string& itemText) override;
  void setTrayItemChecked(const std::u16string& itemText, bool checked) override;
  void setTrayItemEnabled(const std::u16string& itemText, bool enabled) override;
  void setTrayItemVisible(const std::u16string& itemText, bool visible) override;
  void removeTrayItem(const std::u16string& itemText) override;
  void setTrayIcon(const std::u16string& iconPath) override;
  void showTrayBalloon(const std::u16string& title, const std::u16string& text, const std::u16string& iconKind,
                       int32_t timeout, const std::u16string& tag) override;
  void showTrayIcon() override;
  void setTrayMenuAction(const std::u16string& action) override { trayMenuAction = action; }
  void setTrayTip(const std::u16string& tip) override;

  // The context menu over the movie.
  void disableContextMenu() override;
  void enableContextMenu() override;
  void addContextSeparator() override;
  void addContextItem(const std::u16string& itemText) override;
  void setContextItemChecked(const std::u16string& itemText, bool checked) override;
  void setContextItemEnabled(const std::u16string& itemText, bool enabled) override;
  void setContextItemVisible(const std::u16string& itemText, bool visible) override;
  void removeContextItem(const std::u16string& itemText) override;
  void setContextMenuAction(const std::u16string& action) override { contextMenuAction_ = action; }
  std::u16string getAppMenuType1() override;
  void setAppMenuType1(const std::u16string& text) override;
  std::u16string getAppMenuType2() override;
  void setAppMenuType2(const std::u16string& text) override;

  // ---- The window's side -------------------------------------------------------------
  const std::u16string& contextMenuAction() const { return contextMenuAction_; }
  HMENU menuBar() const { return menuBar_.handle(); }
  const menus::MenuBar& menuBarRecords() const { return menuBar_; }
  // The next id of this form's counter; the main form's numbers every menu of the
  // application, so that no two of them share an id.
  uint32_t takeCommandId() { return menuBar_.takeCommandId(); }
  // WM_INITMENU of the bar: its popups are made again from the records.
  void rebuildMenuBar();
  // WM_COMMAND of a menu: the chosen item's event record and action reach this form's
  // movie. False when the id names no item of this form's or the application's menus.
  bool runMenuCommand(uint32_t id);
  // The tray icon's callback message (main form): a double click restores the window, a
  // right click pops up the tray menu, a balloon click calls the balloon's function.
  void handleTrayNotification(WPARAM wParam, LPARAM lParam);

 private:
  HWND menuWindow() { return static_cast<HWND>(getWindow()); }
  // The application's menus, null without them or without a main form to number them.
  menus::ApplicationMenus* applicationMenus();
  uint32_t takeApplicationCommandId();
  uint32_t takeSharedCommandId();
  // The main form's window, which owns the tray icon; null without a main form.
  HWND mainWindow();

  FormHost& menuHost_;
  menus::MenuBar menuBar_;
  std::u16string contextMenuAction_ = u"normal";
};

}  // namespace nlx::forms
