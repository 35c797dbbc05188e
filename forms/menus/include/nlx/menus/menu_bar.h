// A form's menu bar: its top-level popups found by their labels, the item records of all
// of them, and a command-id counter. New items are numbered by the caller, so that every
// menu of the application can share one counter (the main form's): a window may hear the
// choices of the context menu as well as its own. The bar is made on
// first use and attached to the window, which then grows by the bar's height so that the
// movie keeps its size; Windows destroys an attached bar with its window.
//
// Runs on the window thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "nlx/menus/menu_item_book.h"

namespace nlx::menus {

class MenuBar {
 public:
  MenuBar() = default;
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;
  // A bar that never reached a window is destroyed here.
  ~MenuBar();

  HMENU handle() const { return bar_; }
  uint32_t takeCommandId() { return nextCommandId_++; }

  // Each operation names a top-level popup by its label; one that names none does
  // nothing. A change of the records shows in the live popups at once (so a separator,
  // a hidden or a checked item needs no reopening to be seen), and the bar is redrawn.
  void addMenu(HWND window, const std::u16string& name);
  void removeMenu(HWND window, const std::u16string& name);
  // `nextId` is asked only when the menu exists.
  using IdSource = std::function<uint32_t()>;
  void addSeparator(HWND window, const std::u16string& menuName, const IdSource& nextId);
  void addItem(HWND window, const std::u16string& menuName, const std::u16string& text, const IdSource& nextId);
  void removeItem(HWND window, const std::u16string& menuName, const std::u16string& text);
  void setItemChecked(HWND window, const std::u16string& menuName, const std::u16string& text, bool checked);
  void setItemEnabled(HWND window, const std::u16string& menuName, const std::u16string& text, bool enabled);
  void setItemVisible(HWND window, const std::u16string& menuName, const std::u16string& text, bool visible);

  // The bar is opening: its popups are made again from the records.
  void rebuild(HWND window);
  MenuItemRecord* findCommand(uint32_t id) { return book_.findById(id); }
  const MenuItemBook& book() const { return book_; }

 private:
  HMENU ensureBar(HWND window);
  // The popup at the first position whose label is `name`, null when none.
  HMENU findPopup(const std::u16string& name) const;
  MenuItemRecord* findItem(const std::u16string& menuName, const std::u16string& text);
  void resizeWindowBy(HWND window, int extraHeight);

  HMENU bar_ = nullptr;
  bool attached_ = false;
  std::map<std::u16string, uint32_t> topLevelNames_;  // name -> the count when it was added
  uint32_t topLevelCount_ = 0;
  uint32_t nextCommandId_ = 0;
  MenuItemBook book_;
};

}  // namespace nlx::menus
