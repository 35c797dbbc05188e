// The records of one menu (a form's menu bar with all its popups, the tray menu or the
// context menu): records by command id, ids by popup and label, and the rebuild of the
// live menus from them. A label names the latest record of that label in its popup, so
// equal labels in two popups of one menu bar stay apart; removed records stay and are
// skipped by every rebuild.
//
// Runs on the window thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "nlx/menus/menu_item_record.h"

namespace nlx::menus {

class MenuItemBook {
 public:
  // Enters an item or a separator of `popup` under the id `id` (the caller's counter);
  // answers the record.
  MenuItemRecord& addItem(const std::u16string& text, MenuKind kind, HMENU popup, uint32_t id);
  MenuItemRecord& addSeparator(MenuKind kind, HMENU popup, uint32_t id);

  // The latest record of `popup` labelled `text`, null when none.
  MenuItemRecord* findByText(HMENU popup, const std::u16string& text);
  MenuItemRecord* findById(uint32_t id);
  const std::map<uint32_t, MenuItemRecord>& records() const { return records_; }

  // Every record of `popup` is marked removed and forgets the popup, which is gone.
  void removeAllOf(HMENU popup);

  // Empties the live popups of every record (by command) and appends the shown records
  // again in ascending id. Leading separators of the whole book are left out; two in a
  // row are both shown. Check and enable states are applied to every shown record.
  void rebuildByCommand();
  // The same for a single popup that holds nothing but this book's items: emptied by
  // position first.
  void rebuildPopup(HMENU popup);
  // True when a rebuild would show at least one item (separators alone do not count).
  bool hasShownItem() const;

 private:
  void appendShown();

  std::map<std::pair<HMENU, std::u16string>, uint32_t> ids_;
  std::map<uint32_t, MenuItemRecord> records_;
};

}  // namespace nlx::menus
