// A module for tests: methods made from lambdas, and counters for what the bridge and
// the command thread call on it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "nlx/sdk/function_method.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx::testing {

class RecordingModule : public sdk::PluginModule {
 public:
  explicit RecordingModule(std::u16string fullName) : PluginModule(u"tests", u"1.0.0", std::move(fullName)) {}

  // Enters a method at once (tests do not go through registerMethods unless they ask).
  void add(std::u16string methodName, sdk::FunctionMethod::Handler handler) {
    addMethod(new sdk::FunctionMethod(std::move(methodName), std::move(handler)));
  }

  bool registerMethods() override {
    ++registerCalls;
    return registers;
  }
  void poll() override { ++polls; }

  bool registers = true;
  int registerCalls = 0;
  std::atomic<int> polls{0};
};

}  // namespace nlx::testing
