#include "nlx/menus/menu_item_book.h"

namespace nlx::menus {

MenuItemRecord& MenuItemBook::addItem(const std::u16string& text, MenuKind kind, HMENU popup, uint32_t id) {
  MenuItemRecord record;
  record.text = text;
  record.kind = kind;
  record.menu = popup;
  record.id = id;
  ids_[{popup, text}] = id;
  return records_[id] = record;
}

MenuItemRecord& MenuItemBook::addSeparator(MenuKind kind, HMENU popup, uint32_t id) {
  MenuItemRecord& record = addItem(kSeparatorText, kind, popup, id);
  record.separator = true;
  return record;
}

MenuItemRecord* MenuItemBook::findByText(HMENU popup, const std::u16string& text) {
  const auto id = ids_.find({popup, text});
  return id != ids_.end() ? findById(id->second) : nullptr;
}

MenuItemRecord* MenuItemBook::findById(uint32_t id) {
  const auto found = records_.find(id);
  return found != records_.end() ? &found->second : nullptr;
}

void MenuItemBook::removeAllOf(HMENU popup) {
  std::erase_if(ids_, [popup](const auto& entry) { return entry.first.first == popup; });
  for (auto& [id, record] : records_) {
    if (record.menu != popup) continue;
    record.removed = true;
    record.menu = nullptr;  // the handle may be given to a new menu
  }
}

void MenuItemBook::rebuildByCommand() {
  for (const auto& [id, record] : records_)
    if (record.menu != nullptr) DeleteMenu(record.menu, id, MF_BYCOMMAND);
  appendShown();
}

void MenuItemBook::rebuildPopup(HMENU popup) {
  while (DeleteMenu(popup, 0, MF_BYPOSITION)) {}
  appendShown();
}

bool MenuItemBook::hasShownItem() const {
  for (const auto& [id, record] : records_)
    if (record.shown() && !record.separator) return true;
  return false;
}

void MenuItemBook::appendShown() {
  bool itemAppended = false;
  for (const auto& [id, record] : records_) {
    if (!record.shown()) continue;
    const auto* text = reinterpret_cast<const wchar_t*>(record.text.c_str());
    if (record.separator) {
      if (itemAppended) AppendMenuW(record.menu, MF_SEPARATOR, id, text);
    } else {
      AppendMenuW(record.menu, MF_STRING, id, text);
      itemAppended = true;
    }
    CheckMenuItem(record.menu, id, record.checkFlags);
    EnableMenuItem(record.menu, id, record.enableFlags);
  }
}

}  // namespace nlx::menus
