// One named operation of a module, as scripts call it: `nlx.Application.getEnvVar`
// reaches the method `getEnvVar` of the module `nlx.Application`.
//
// Binary interface: runtime-module libraries and the runtime share this class through
// its table of virtual operations, so the order of the virtual operations below is
// fixed. Under GCC's ABI the virtual destructor fills two table entries where the first
// slot stands. Modules are built with the same compiler and this header.
#pragma once

#include <string>
#include <vector>

namespace nlx::sdk {

class FormBase;

class PluginMethod {
 public:
  PluginMethod() = default;
  PluginMethod(const PluginMethod&) = delete;
  PluginMethod& operator=(const PluginMethod&) = delete;

  // Slot 0: deleting destructor. The module that owns the method deletes it.
  virtual ~PluginMethod() = default;

  // Slot 1: runs the operation for the calling form with the decoded argument list.
  // The answer is written in value notation (a quoted string, a bare number or
  // boolean, a list in array notation), kept in `result`, and returned as a pointer to
  // its characters that stays valid until the next call. `form` is never null when the
  // runtime calls; it is borrowed for the call only.
  virtual const char16_t* invoke(FormBase* form, const std::vector<std::u16string>& arguments) = 0;

  // Slot 2: the method name as scripts call it, for example `createForm`.
  virtual std::u16string getName() const = 0;

  // The answer of the last call; empty until a call writes it.
  std::u16string result;
};

}  // namespace nlx::sdk
