#include "nlx/bridge/runtime_module.h"

namespace nlx::bridge {

sdk::GetPluginInstanceFunction RuntimeModule::pluginInstanceExport() {
  if (getPluginInstance_ == nullptr) {
    getPluginInstance_ = reinterpret_cast<sdk::GetPluginInstanceFunction>(
        reinterpret_cast<void*>(symbol(sdk::kGetPluginInstanceExport)));
  }
  return getPluginInstance_;
}

sdk::GetNumPluginsFunction RuntimeModule::pluginCountExport() {
  if (getNumPlugins_ == nullptr) {
    getNumPlugins_ =
        reinterpret_cast<sdk::GetNumPluginsFunction>(reinterpret_cast<void*>(symbol(sdk::kGetNumPluginsExport)));
  }
  return getNumPlugins_;
}

}  // namespace nlx::bridge
