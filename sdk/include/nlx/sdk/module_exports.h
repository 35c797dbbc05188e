// The two plain functions a runtime-module library (*.nlm) exports, looked up by these
// names when the runtime loads it:
//
//   int32_t GetNumPlugins();                     how many module instances it offers
//   nlx::sdk::PluginModule* GetPluginInstance(int32_t index);   instance 0 .. count - 1
//
// The instances belong to the library: the runtime never deletes them. It calls
// releaseMethods() on each before it unloads the library.
//
// In a module source:
//   NLX_MODULE_EXPORT int32_t NLX_MODULE_CALL GetNumPlugins() { return 1; }
//   NLX_MODULE_EXPORT nlx::sdk::PluginModule* NLX_MODULE_CALL GetPluginInstance(int32_t index) { ... }
#pragma once

#include <cstdint>

#include "nlx/sdk/plugin_module.h"

#if defined(_WIN32)
#define NLX_MODULE_CALL __cdecl
#define NLX_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define NLX_MODULE_CALL
#define NLX_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace nlx::sdk {

inline constexpr char kGetNumPluginsExport[] = "GetNumPlugins";
inline constexpr char kGetPluginInstanceExport[] = "GetPluginInstance";

using GetNumPluginsFunction = int32_t(NLX_MODULE_CALL*)();
using GetPluginInstanceFunction = PluginModule*(NLX_MODULE_CALL*)(int32_t index);

}  // namespace nlx::sdk
