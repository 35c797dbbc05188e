#include "nlx/bridge/command_bridge.h"

#include <memory>

#include "nlx/api/api_describer.h"
#include "nlx/api/read_ahead_system_facts.h"
#include "nlx/platform/debugger_output.h"
#include "nlx/platform/message_box.h"

namespace nlx::bridge {

CommandBridge::CommandBridge() {
  // Owned by the desktop window, exclamation icon, one OK button; blocks the caller.
  setErrorBox([](const std::u16string& text, const std::u16string& caption) {
    platform::showMessageBox(text, caption, platform::kIconExclamation | platform::kButtonsOk, nullptr);
  });
  // One line per command, written only while a debugger or monitor receives it.
  setTraceSink([](const std::u16string& line) { platform::writeDebuggerLine(line); },
               [] { return platform::debuggerOutputListened(); });
  // `nlx.initialise` answers the description with this machine's values; the special
  // folders are read from now on, while the projector opens its windows.
  api::installApiDescriber(*this, std::make_shared<api::ReadAheadSystemFacts>());
}

CommandBridge::~CommandBridge() { unloadRuntimeModules(); }

void CommandBridge::unloadRuntimeModules() {
  stopCommandThread();
  for (auto& library : runtimeModules_) {
    for (sdk::PluginModule* module : library->instances) module->releaseMethods();
    library.reset();  // unloads the library
  }
  runtimeModules_.clear();
  clearRegistries();
}

}  // namespace nlx::bridge
