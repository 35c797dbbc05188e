// A method made from a name and a function, for modules that do not need a class per
// method:
//   addMethod(new nlx::sdk::FunctionMethod(u"getcount", [this](nlx::sdk::FormBase&, const auto&) {
//     return std::u16string(u"42");
//   }));
// A method called often may write its answer into the method's own result instead,
// which keeps its capacity from one call to the next:
//   addMethod(new nlx::sdk::FunctionMethod(u"getcount", nlx::sdk::FunctionMethod::Writer(
//       [this](nlx::sdk::FormBase&, const auto&, std::u16string& result) { result.append(u"42"); })));
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "nlx/sdk/form_base.h"
#include "nlx/sdk/plugin_method.h"

namespace nlx::sdk {

class FunctionMethod : public PluginMethod {
 public:
  // Receives the calling form and the decoded arguments; answers in value notation.
  using Handler = std::function<std::u16string(FormBase& form, const std::vector<std::u16string>& arguments)>;
  // Appends the answer to `result`, which it receives empty.
  using Writer =
      std::function<void(FormBase& form, const std::vector<std::u16string>& arguments, std::u16string& result)>;

  FunctionMethod(std::u16string name, Handler handler) : name_(std::move(name)), handler_(std::move(handler)) {}
  FunctionMethod(std::u16string name, Writer writer) : name_(std::move(name)), writer_(std::move(writer)) {}

  const char16_t* invoke(FormBase* form, const std::vector<std::u16string>& arguments) override {
    if (form != nullptr && writer_) {
      result.clear();
      writer_(*form, arguments, result);
    } else {
      result = (form != nullptr && handler_) ? handler_(*form, arguments) : std::u16string();
    }
    return result.c_str();
  }
  std::u16string getName() const override { return name_; }

 private:
  std::u16string name_;
  Handler handler_;
  Writer writer_;
};

}  // namespace nlx::sdk
