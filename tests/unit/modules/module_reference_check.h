// Holds a built-in module's registered methods against its entry in the module reference,
// so the reference page and the headless player cannot drift from what the module offers.
#pragma once

#include <string>
#include <vector>

#include "nlx/common/utf_conversion.h"
#include "nlx/reference/module_reference.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx::testing {

// One line per difference: a method the module registers that the reference lacks, one
// the reference names that the module lacks, or the module missing from the reference.
inline std::vector<std::string> referenceDifferences(const sdk::PluginModule& module) {
  const std::string moduleName = common::utf16ToUtf8(module.name);
  const reference::ModuleReference* described = reference::findModule(moduleName);
  if (described == nullptr) return {moduleName + " is missing from the module reference"};
  std::vector<std::string> differences;
  for (const auto& entry : module.methods) {
    const std::string method = common::utf16ToUtf8(entry.first);
    if (reference::findMethod(moduleName, method) == nullptr)
      differences.push_back(moduleName + "." + method + " is registered but missing from the reference");
  }
  for (const reference::MethodReference& method : described->methods) {
    if (module.methods.count(common::utf8ToUtf16(method.name)) == 0)
      differences.push_back(moduleName + "." + std::string(method.name) + " is in the reference but not registered");
  }
  return differences;
}

}  // namespace nlx::testing
