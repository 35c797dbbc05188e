// The Application module's host in the runtime: ProjectorApp, the forms' host and the
// process's command bridge. Header-only, so the module's library does not link the
// runtime that registers it. Include it where the built-in modules are registered.
#pragma once

#include <string>

#include "nlx/application/application_host.h"
#include "nlx/bridge/command_bridge.h"
#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/runtime/projector_app.h"

namespace nlx::application {

class ProjectorAppHost : public ApplicationHost {
 public:
  FormBase* mainForm() override { return app().mainForm(); }
  FormBase* findForm(uint32_t id) override { return CommandBridge::instance().findForm(static_cast<int32_t>(id)); }
  uint32_t formCounter() override {
    const auto ids = CommandBridge::instance().formIds();
    return ids.empty() ? 0 : static_cast<uint32_t>(ids.back()) + 1;
  }
  InstanceHandle instance() override { return app().instanceHandle(); }

  void closeMainForm() override { app().closeMainForm(); }
  void requestExit(int32_t code) override { app().requestExit(code); }
  void setModalResult(const std::u16string& text) override { forms::formHost().setModalResult(text); }

  void minimize(uint32_t formId) override { forms::formHost().minimiseApplication(formId); }
  void restoreAll() override {
    for (int32_t id : CommandBridge::instance().formIds()) {
      if (FormBase* form = CommandBridge::instance().findForm(id)) form->restore();
    }
  }
  // ProjectorApp keeps no public minimise-to-tray flag yet; held here until it does.
  void setMinimizeToTray(bool toTray) override { minimizeToTray_ = toTray; }
  bool minimizeToTray() const { return minimizeToTray_; }

  // The title starts as the record's; a set title is held here until ProjectorApp can
  // take it.
  std::u16string title() override { return titleSet_ ? title_ : app().applicationTitle(); }
  void setTitle(const std::u16string& title) override {
    title_ = title;
    titleSet_ = true;
  }

  bool createForm(const std::u16string& name, const std::u16string& style, const std::u16string& source, int32_t x,
                  int32_t y, int32_t width, int32_t height) override {
    return app().createForm(name, style, source, x, y, width, height);
  }
  std::u16string globalVariable(const std::u16string& name) override { return app().globalVariable(name); }
  std::u16string secureVariable(const std::u16string& name) override { return app().secureVariable(name); }

 private:
  static runtime::ProjectorApp& app() { return runtime::ProjectorApp::instance(); }
  bool minimizeToTray_ = false;
  bool titleSet_ = false;
  std::u16string title_;
};

}  // namespace nlx::application
