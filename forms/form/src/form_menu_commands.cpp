// The window's menu and tray messages: a chosen item raises its event record and runs the
// action of its menu in this form's movie; the tray icon's mouse and balloon messages.

#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/form_menu_slots.h"
#include "nlx/menus/menu_click.h"
#include "nlx/wire/event_record.h"

namespace nlx::forms {

using menus::MenuKind;

bool FormMenuAndTraySlots::runMenuCommand(uint32_t id) {
  const menus::MenuItemRecord* record = menuBar_.findCommand(id);
  if (record == nullptr) {
    MenuKind kind = MenuKind::Main;
    if (menus::ApplicationMenus* menus = menuHost_.applicationMenus()) record = menus->findCommand(id, &kind);
  }
  if (record == nullptr || record->separator) return false;
  // Copied: the movie may change the menus while it hears the click.
  const MenuKind kind = record->kind;
  const menus::MenuClickTexts texts = menus::menuClickTexts(kind, record->text);
  raiseScriptEvent(u"nlx.__dispatchEvent",
                   wire::eventRecordText({texts.eventType, texts.eventTarget, u"", {{u"status", u"true"}}}), u"{}");
  const std::u16string action = kind == MenuKind::Main   ? mainMenuAction
                                : kind == MenuKind::Tray ? trayMenuAction
                                                         : contextMenuAction_;
  if (action == u"function") {
    raiseScriptEvent(texts.callbackPath, u"true", u"");
  } else if (action == u"variable") {
    setMovieVariable(texts.variableName, u"true");
  } else if (action == u"frame") {
    gotoLabel(texts.frameLabel);
  }
  return true;
}

void FormMenuAndTraySlots::handleTrayNotification(WPARAM wParam, LPARAM lParam) {
  if (wParam != menus::kTrayIconId) return;
  HWND window = menuWindow();
  if (lParam == WM_LBUTTONDBLCLK) {
    SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (lParam == WM_RBUTTONDOWN || lParam == WM_CONTEXTMENU) {
    POINT cursor = {};
    GetCursorPos(&cursor);
    if (menus::ApplicationMenus* menus = applicationMenus()) menus->popup(MenuKind::Tray, window, cursor);
  } else if (lParam == menus::kBalloonClicked) {
    menus::ApplicationMenus* menus = menuHost_.applicationMenus();
    const std::u16string tag = menus != nullptr ? menus->trayIcon().balloonTag() : std::u16string();
    // As the events go, so that a movie carrying its own library hears it too.
    if (!tag.empty()) raiseScriptEvent(tag, u"", u"");
  }
}

}  // namespace nlx::forms
