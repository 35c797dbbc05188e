// A module: an object that owns a set of named methods and is registered with the
// command bridge under its full dotted name (for example `nlx.Application.Timer`).
// Built-in modules and the modules of runtime-module libraries (*.nlm) both derive
// from this class.
//
// Binary interface: the fields and the order of the virtual operations below are
// shared with runtime-module libraries. Under GCC's ABI the virtual destructor fills two
// table entries where the first slot stands. Everything here is defined in this header,
// so a module library needs nothing from the runtime at link time.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "nlx/sdk/plugin_method.h"

namespace nlx::bridge {
class CommandBridge;
}

namespace nlx::sdk {

class PluginModule {
 public:
  PluginModule(std::u16string author, std::u16string version, std::u16string name)
      : author(std::move(author)), version(std::move(version)), name(std::move(name)) {}
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // Slot 0: deletes the module's methods.
  virtual ~PluginModule() { deleteMethods(); }

  // Slot 1: creates the module's methods and enters each with addMethod. False makes
  // the loading of the module fail.
  virtual bool registerMethods() = 0;

  // Slot 2: deletes every method and empties the map; called when the module is
  // unloaded. registerMethods may run again afterwards.
  virtual void releaseMethods() { deleteMethods(); }

  // Slot 3: called by the bridge's command thread every 40 ms once start-up has
  // finished, while commands may run methods of the same module on the window thread:
  // state shared by both must be guarded by the module.
  virtual void poll() = 0;

  // Takes ownership of `method` and enters it under its name. A name already present
  // keeps its first method; the newcomer is deleted and the answer is false.
  bool addMethod(PluginMethod* method) {
    if (method == nullptr) return false;
    if (!methods.emplace(method->getName(), method).second) {
      delete method;
      return false;
    }
    return true;
  }

  std::u16string author;
  std::u16string version;                           // built-in modules use 1.0.0
  std::u16string name;                              // full dotted name, e.g. nlx.Application
  std::map<std::u16string, PluginMethod*> methods;  // owned
  // Set by the runtime for modules loaded from libraries; null for built-in modules.
  bridge::CommandBridge* bridge = nullptr;
  // Set at construction; nothing reads it. Kept for the layout.
  bool constructed = true;

 private:
  void deleteMethods() {
    for (auto& entry : methods) delete entry.second;
    methods.clear();
  }
};

}  // namespace nlx::sdk
