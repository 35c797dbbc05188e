#include "nlx/menus/menu_bar.h"

#include <vector>

namespace nlx::menus {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

MenuBar::~MenuBar() {
  if (bar_ != nullptr && !attached_) DestroyMenu(bar_);
}

HMENU MenuBar::ensureBar(HWND window) {
  if (bar_ != nullptr) return bar_;
  bar_ = CreateMenu();
  if (bar_ == nullptr) return nullptr;
  attached_ = window != nullptr && SetMenu(window, bar_);
  if (attached_) resizeWindowBy(window, GetSystemMetrics(SM_CYMENU));
  return bar_;
}

void MenuBar::resizeWindowBy(HWND window, int extraHeight) {
  RECT outer = {};
  if (!GetWindowRect(window, &outer)) return;
  MoveWindow(window, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top + extraHeight, TRUE);
}

HMENU MenuBar::findPopup(const std::u16string& name) const {
  if (bar_ == nullptr || topLevelNames_.count(name) == 0) return nullptr;
  std::vector<wchar_t> label(512);
  for (int position = 0; HMENU popup = GetSubMenu(bar_, position); ++position) {
    label[0] = 0;
    GetMenuStringW(bar_, position, label.data(), static_cast<int>(label.size()), MF_BYPOSITION);
    if (name == reinterpret_cast<const char16_t*>(label.data())) return popup;
  }
  return nullptr;
}

MenuItemRecord* MenuBar::findItem(const std::u16string& menuName, const std::u16string& text) {
  HMENU popup = findPopup(menuName);
  return popup != nullptr ? book_.findByText(popup, text) : nullptr;
}

void MenuBar::addMenu(HWND window, const std::u16string& name) {
  HMENU bar = ensureBar(window);
  if (bar == nullptr) return;
  HMENU popup = CreatePopupMenu();
  if (popup == nullptr) return;
  if (!InsertMenuW(bar, 0xFFFFFFFF, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), wide(name))) {
    DestroyMenu(popup);
    return;
  }
  topLevelNames_.emplace(name, topLevelCount_);
  ++topLevelCount_;
  DrawMenuBar(window);
}

void MenuBar::removeMenu(HWND window, const std::u16string& name) {
  if (topLevelNames_.count(name) == 0) return;
  if (HMENU popup = findPopup(name)) {
    for (int position = 0; GetSubMenu(bar_, position) != nullptr; ++position) {
      if (GetSubMenu(bar_, position) != popup) continue;
      book_.removeAllOf(popup);
      DeleteMenu(bar_, position, MF_BYPOSITION);  // destroys the popup
      break;
    }
  }
  // Another popup of the same label keeps the name in use.
  if (findPopup(name) == nullptr) topLevelNames_.erase(name);
  // The emptied bar stays attached; the window gives back the height it took.
  if (topLevelNames_.empty() && attached_) resizeWindowBy(window, -GetSystemMetrics(SM_CYMENU));
  DrawMenuBar(window);
}

void MenuBar::addSeparator(HWND window, const std::u16string& menuName, const IdSource& nextId) {
  HMENU popup = findPopup(menuName);
  if (popup == nullptr) return;
  book_.addSeparator(MenuKind::Main, popup, nextId());
  rebuild(window);
}

void MenuBar::addItem(HWND window, const std::u16string& menuName, const std::u16string& text, const IdSource& nextId) {
  HMENU popup = findPopup(menuName);
  if (popup != nullptr) {
    const MenuItemRecord& record = book_.addItem(text, MenuKind::Main, popup, nextId());
    AppendMenuW(popup, MF_STRING, record.id, wide(text));
  }
  DrawMenuBar(window);
}

void MenuBar::removeItem(HWND window, const std::u16string& menuName, const std::u16string& text) {
  if (MenuItemRecord* record = findItem(menuName, text)) record->removed = true;
  rebuild(window);
}

void MenuBar::setItemChecked(HWND window, const std::u16string& menuName, const std::u16string& text, bool checked) {
  if (MenuItemRecord* record = findItem(menuName, text)) record->checkFlags = checked ? MF_CHECKED : MF_UNCHECKED;
  rebuild(window);
}

void MenuBar::setItemEnabled(HWND window, const std::u16string& menuName, const std::u16string& text, bool enabled) {
  if (MenuItemRecord* record = findItem(menuName, text)) record->enableFlags = enabled ? MF_ENABLED : MF_GRAYED;
  rebuild(window);
}

void MenuBar::setItemVisible(HWND window, const std::u16string& menuName, const std::u16string& text, bool visible) {
  if (MenuItemRecord* record = findItem(menuName, text)) record->visible = visible ? 1 : 0;
  rebuild(window);
}

void MenuBar::rebuild(HWND window) {
  book_.rebuildByCommand();
  DrawMenuBar(window);
}

}  // namespace nlx::menus
