#include "nlx/screensaver/screensaver_module.h"

#include <string>
#include <vector>

#include "nlx/sdk/function_method.h"

namespace nlx::screensaver {

ScreensaverModule::ScreensaverModule() : PluginModule(u"nlx runtime", u"1.0.0", u"nlx.Application.Screensaver") {}

bool ScreensaverModule::registerMethods() {
  using Arguments = std::vector<std::u16string>;
  // "true" sets the flag, any other text clears it; without an argument nothing changes.
  const auto add = [this](const char16_t* name, bool (sdk::FormBase::*set)(bool)) {
    addMethod(new sdk::FunctionMethod(name, [set](sdk::FormBase& form, const Arguments& args) {
      if (!args.empty()) (form.*set)(args[0] == u"true");
      return std::u16string();
    }));
  };
  add(u"mouseMoveExits", &sdk::FormBase::setMouseMoveExits);
  add(u"keyPressExits", &sdk::FormBase::setKeyPressExits);
  return true;
}

}  // namespace nlx::screensaver
