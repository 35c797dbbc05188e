// The table slots a form's menu bar, the tray icon and the context menu fill (67 to 100
// of FormBase). The menu and tray service of the application will implement them here;
// until it exists they only keep the actions the movie chose. A class of its own between
// FormBase and Form: overriding here leaves the slot order, which FormBase fixes, as it is.
#pragma once
#include <windows.h>

#include <string>

#include "nlx/sdk/form_base.h"

namespace nlx::forms {

class FormMenuAndTraySlots : public sdk::FormBase {
 public:
  // The form's menu bar.
  void addMenuSeparator(const std::u16string&) override {}
  void addMenu(const std::u16string&) override {}
  void addMenuItem(const std::u16string&, const std::u16string&) override {}
  void setMenuItemChecked(const std::u16string&, const std::u16string&, bool) override {}
  void setMenuItemEnabled(const std::u16string&, const std::u16string&, bool) override {}
  void setMenuItemVisible(const std::u16string&, const std::u16string&, bool) override {}
  void removeMenu(const std::u16string&) override {}
  void removeMenuItem(const std::u16string&, const std::u16string&) override {}
  void setMenuAction(const std::u16string& action) override { mainMenuAction = action; }

  // The tray icon and its menu.
  void removeTrayIcon() override {}
  void addTraySeparator() override {}
  void addTrayItem(const std::u16string&) override {}
  void setTrayItemChecked(const std::u16string&, bool) override {}
  void setTrayItemEnabled(const std::u16string&, bool) override {}
  void setTrayItemVisible(const std::u16string&, bool) override {}
  void removeTrayItem(const std::u16string&) override {}
  void setTrayIcon(const std::u16string&) override {}
  void showTrayBalloon(const std::u16string&, const std::u16string&, const std::u16string&, int32_t,
                       const std::u16string&) override {}
  void showTrayIcon() override {}
  void setTrayMenuAction(const std::u16string& action) override { trayMenuAction = action; }
  void setTrayTip(const std::u16string&) override {}

  // The context menu over the movie.
  void disableContextMenu() override {}
  void enableContextMenu() override {}
  void addContextSeparator() override {}
  void addContextItem(const std::u16string&) override {}
  void setContextItemChecked(const std::u16string&, bool) override {}
  void setContextItemEnabled(const std::u16string&, bool) override {}
  void setContextItemVisible(const std::u16string&, bool) override {}
  void removeContextItem(const std::u16string&) override {}
  void setContextMenuAction(const std::u16string& action) override { contextMenuAction_ = action; }
  std::u16string getAppMenuType1() override { return {}; }
  void setAppMenuType1(const std::u16string&) override {}
  std::u16string getAppMenuType2() override { return {}; }
  void setAppMenuType2(const std::u16string&) override {}

  const std::u16string& contextMenuAction() const { return contextMenuAction_; }

 protected:
  // The form's menu bar, once the menu service builds one; the form window asks for it
  // to be rebuilt whenever it opens.
  HMENU menuBar_ = nullptr;

 private:
  std::u16string contextMenuAction_ = u"normal";
};

}  // namespace nlx::forms
