#include "nlx/forms/form_host.h"

#include "nlx/forms/form.h"
#include "nlx/menus/application_menus.h"

#include "nlx/platform/paths.h"
#include "nlx/platform/resources.h"

namespace nlx::forms {
std::u16string FormHost::currentDirectory() { return platform::getCurrentDirectory(); }

bool FormHost::scriptLibrary(const uint8_t** bytes, size_t* size) {
  return platform::loadResource(platform::kScriptLibraryResource, bytes, size);
}

bool FormHost::contextMenuReplacesPlayers() {
  menus::ApplicationMenus* menus = applicationMenus();
  return menus != nullptr && mainForm() != nullptr && menus->contextMenuShowsItems();
}

// The form that was clicked owns the popup, so the chosen item reaches its own movie.
void FormHost::popupContextMenu(Form& form, int screenX, int screenY) {
  if (!contextMenuReplacesPlayers()) return;
  applicationMenus()->popup(menus::MenuKind::Context, form.formWindow(), POINT{screenX, screenY});
}

}  // namespace nlx::forms
