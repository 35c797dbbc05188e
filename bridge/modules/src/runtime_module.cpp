#include "nlx/bridge/runtime_module.h"

namespace nlx {

GetPluginInstanceFunction RuntimeModule::pluginInstanceExport() {
  if (getPluginInstance_ == nullptr) {
    getPluginInstance_ = reinterpret_cast<GetPluginInstanceFunction>(
        reinterpret_cast<void*>(symbol(kGetPluginInstanceExport)));
  }
  return getPluginInstance_;
}

GetNumPluginsFunction RuntimeModule::pluginCountExport() {
  if (getNumPlugins_ == nullptr) {
    getNumPlugins_ = reinterpret_cast<GetNumPluginsFunction>(reinterpret_cast<void*>(symbol(kGetNumPluginsExport)));
  }
  return getNumPlugins_;
}

}  // namespace nlx
