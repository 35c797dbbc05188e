// What every built-in module offers a movie, method by method: the arguments, the answer,
// what it does and a short example. The API reference page is written from this table, a
// test holds it against the methods each module registers, and the headless player reads
// from it which commands it answers itself and which it only reports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nlx::reference {

// How the headless player (nlx-run --project) treats a command.
enum class Headless : unsigned char {
  Answered,  // answered from the project, the environment and the command line
  Reported,  // a window or desktop operation: printed, answered with the method's default
};

struct MethodReference {
  std::string_view name;       // the method as the module registers it
  std::string_view arguments;  // "" when it takes none
  std::string_view result;     // what the script receives
  std::string effect;
  std::string example;  // one line of ActionScript
  Headless headless;
};

struct ModuleReference {
  std::string_view fullName;    // the name the module registers under, e.g. nlx.Application
  std::string_view registered;  // which projects register it
  std::string_view summary;
  std::vector<MethodReference> methods;  // in the order the module registers them
};

// The built-in modules in the order the projector registers them.
const std::vector<ModuleReference>& builtInModules();

// The module registered under `fullName` and its method `name`; null when absent.
const ModuleReference* findModule(std::string_view fullName);
const MethodReference* findMethod(std::string_view moduleFullName, std::string_view name);

}  // namespace nlx::reference
