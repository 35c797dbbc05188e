#include "nlx/runtime/runtime_application_host.h"

#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/form_set.h"
#include "nlx/runtime/projector_app.h"

namespace nlx::runtime {

sdk::FormBase* RuntimeApplicationHost::mainForm() { return app_.mainForm(); }
sdk::FormBase* RuntimeApplicationHost::findForm(uint32_t id) { return app_.forms().findForm(id); }
uint32_t RuntimeApplicationHost::formCounter() { return app_.nextFormId(); }
sdk::InstanceHandle RuntimeApplicationHost::instance() { return app_.instanceHandle(); }

void RuntimeApplicationHost::closeMainForm() { app_.closeMainForm(); }
void RuntimeApplicationHost::requestExit(int32_t code) { app_.requestExit(code); }
void RuntimeApplicationHost::setModalResult(const std::u16string& text) { app_.formHost().setModalResult(text); }

void RuntimeApplicationHost::minimize(uint32_t formId) { app_.minimise(formId); }
void RuntimeApplicationHost::restoreAll() { app_.restoreAll(); }
void RuntimeApplicationHost::setMinimizeToTray(bool toTray) { app_.setMinimiseToTray(toTray); }
bool RuntimeApplicationHost::minimizeToTray() const { return app_.minimiseToTray(); }

std::u16string RuntimeApplicationHost::title() { return app_.applicationTitle(); }
void RuntimeApplicationHost::setTitle(const std::u16string& title) { app_.setApplicationTitle(title); }

bool RuntimeApplicationHost::createForm(const std::u16string& name, const std::u16string& style,
                                        const std::u16string& source, int32_t x, int32_t y, int32_t width,
                                        int32_t height) {
  return app_.createForm(name, style, source, x, y, width, height);
}

std::u16string RuntimeApplicationHost::globalVariable(const std::u16string& name) { return app_.globalVariable(name); }
std::u16string RuntimeApplicationHost::secureVariable(const std::u16string& name) { return app_.secureVariable(name); }

}  // namespace nlx::runtime
