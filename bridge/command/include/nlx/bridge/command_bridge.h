// The command bridge of the runtime: the portable dispatcher plus what
// needs Windows, namely the runtime-module libraries it loads and owns, the command
// thread that polls every module every 40 ms, the "RUNTIME ERROR" message boxes and the
// trace lines to the debugger output.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "nlx/bridge/command_dispatcher.h"
#include "nlx/bridge/runtime_module.h"

namespace nlx::bridge {

class CommandBridge : public CommandDispatcher {
 public:
  // The runtime owns one bridge; tests make their own. Errors are shown as message boxes
  // owned by the desktop window, trace lines go to OutputDebugStringW, and
  // `nlx.initialise` answers the API description with this machine's current values.
  CommandBridge();
  ~CommandBridge() override;

  // Loads every *.nlm file of `folder`, stopping at the first that fails, and starts the
  // command thread. False when the folder holds no such file or a library failed; the
  // libraries loaded before a failure stay loaded and registered.
  bool loadRuntimeModules(const std::u16string& folder);

  // Loads one library and registers its instances. A count below 1 gives no instances;
  // an index whose instance is null is skipped. When an instance refuses its methods,
  // every instance of the library leaves the registry again, their methods are released
  // and the library is unloaded.
  bool loadRuntimeModule(const std::u16string& path);

  // Signals the quit event, waits up to 10 s for the thread (terminating it after
  // that) and closes both handles. Harmless when no thread runs.
  void stopCommandThread();

  // Stops the thread, releases the methods of every runtime-module instance, unloads the
  // libraries in load order and empties the module and form registries. Built-in
  // modules are left to their owner.
  void unloadRuntimeModules();

  bool hasCommandThread() const { return thread_ != nullptr; }
  size_t runtimeModuleCount() const { return runtimeModules_.size(); }

 private:
  bool startCommandThread();
  static DWORD WINAPI commandThreadMain(void* bridge);

  std::vector<std::unique_ptr<RuntimeModule>> runtimeModules_;  // in load order
  DWORD threadId_ = 0;
  HANDLE thread_ = nullptr;
  HANDLE quitEvent_ = nullptr;  // manual reset, "CommandThreadQuitEvent"
};

}  // namespace nlx::bridge
