// One loaded runtime-module library (*.nlm) and the module instances it offers. Deleting
// it unloads the library, so its instances must be out of every registry by then.
#pragma once

#include <vector>

#include "nlx/platform/dynamic_library.h"
#include "nlx/sdk/module_exports.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx::bridge {

class RuntimeModule : public platform::DynamicLibrary {
 public:
  // The library's exports, looked up on first use and then kept; null when missing.
  sdk::GetPluginInstanceFunction pluginInstanceExport();
  sdk::GetNumPluginsFunction pluginCountExport();

 private:
  sdk::GetPluginInstanceFunction getPluginInstance_ = nullptr;
  sdk::GetNumPluginsFunction getNumPlugins_ = nullptr;

 public:
  // The instances in index order. They belong to the library; nothing here deletes them.
  std::vector<sdk::PluginModule*> instances;
};

}  // namespace nlx::bridge
