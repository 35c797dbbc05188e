// Loading runtime-module libraries and entering their instances in the registry.
#include <memory>

#include "nlx/bridge/command_bridge.h"
#include "nlx/platform/folders.h"

namespace nlx::bridge {

bool CommandBridge::loadRuntimeModules(const std::u16string& folder) {
  std::vector<std::u16string> names;
  if (!platform::listFiles(folder + u"\\*.nlm", &names) || names.empty()) return false;
  for (const std::u16string& name : names) {
    if (!loadRuntimeModule(folder + u"\\" + name)) return false;
  }
  return startCommandThread();
}

bool CommandBridge::loadRuntimeModule(const std::u16string& path) {
  auto library = std::make_unique<RuntimeModule>();
  if (!library->load(path)) return false;

  sdk::GetNumPluginsFunction count = library->pluginCountExport();
  if (count == nullptr) return false;
  const int32_t instanceCount = count();
  for (int32_t index = 0; index < instanceCount; ++index) {
    sdk::GetPluginInstanceFunction instanceAt = library->pluginInstanceExport();
    if (instanceAt == nullptr) return false;
    // A null instance cannot be called into: that index is skipped.
    if (sdk::PluginModule* instance = instanceAt(index)) library->instances.push_back(instance);
  }

  for (size_t i = 0; i < library->instances.size(); ++i) {
    sdk::PluginModule* instance = library->instances[i];
    if (!instance->registerMethods()) {
      // The library goes away, so nothing of it may stay reachable: the instances
      // registered so far leave the registry, and every instance asked so far, the
      // refusing one included, frees the methods it may have made.
      for (size_t j = 0; j <= i; ++j) {
        sdk::PluginModule* asked = library->instances[j];
        unregisterModule(asked->name, asked);
        asked->releaseMethods();
      }
      return false;  // unloads the library
    }
    instance->bridge = this;
    registerModule(instance->name, instance);
  }

  runtimeModules_.push_back(std::move(library));
  return true;
}

}  // namespace nlx::bridge
