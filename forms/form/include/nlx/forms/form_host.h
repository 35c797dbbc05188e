// What forms need from the application around them: the project kind, the application
// menus and tray, the splash, the modal result, the command bridge and the script
// library. Every form is given its host when it is made: the runtime's answers from the
// projector's state; the defaults here answer for a plain ordinary projector without a
// command bridge.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nlx::menus {
class ApplicationMenus;
}

namespace nlx::forms {

class Form;

class FormHost {
 public:
  virtual ~FormHost() = default;

  virtual bool isScreensaverProject() { return false; }
  virtual bool isKioskProject() { return false; }
  virtual std::u16string currentDirectory();

  // The command bridge: an ExternalInterface request in, the text for the control out.
  // The request is the control's own text, borrowed for the call. Without a bridge
  // every request answers empty.
  virtual std::u16string handleFlashCall(std::u16string_view) { return {}; }
  // A closed form leaves the commands' reach.
  virtual void unregisterForm(uint32_t) {}
  // The main form's window is being destroyed: the runtime stops the command thread and
  // unloads the runtime-module libraries.
  virtual void mainWindowDestroyed() {}

  // The main form has finished closing (called on its window thread): the application
  // ends now, whatever message loop runs at that moment.
  virtual void mainFormClosed() {}

  // The script library movie (resource BIN 137); false when it is missing.
  virtual bool scriptLibrary(const uint8_t** bytes, size_t* size);

  // The splash of a transparent main form runs to its end before the form shows.
  virtual void runSplash() {}
  // True once the application is ending (its main form finished closing): a modal show
  // then ends too, or its loop would keep the ended application running.
  virtual bool applicationEnding() { return false; }
  // The modal result shared with the application module.
  virtual void setModalResult(const std::u16string& text) { modalResult_ = text; }
  virtual std::u16string modalResult() { return modalResult_; }

  // Menus and the tray icon (application-wide): the tray and context menus and the tray
  // icon, null without them; the main form, which owns the tray icon and numbers the
  // application's menu items.
  virtual menus::ApplicationMenus* applicationMenus() { return nullptr; }
  virtual Form* mainForm() { return nullptr; }
  // The form `formId` asked to be minimised (its minimise box or the movie). True when
  // the application went to the tray instead: the window must not be shown minimised.
  virtual bool minimiseApplication(uint32_t formId) { return false; }
  // The main window was restored from the minimised state or the tray.
  virtual void mainWindowRestored() {}
  // True while the application's context menu replaces the player's own.
  bool contextMenuReplacesPlayers();
  // A right click over the movie of `form`, at a screen point: the application's context
  // menu pops up for that form while it shows items.
  virtual void popupContextMenu(Form& form, int screenX, int screenY);

 private:
  std::u16string modalResult_;
};

}  // namespace nlx::forms
