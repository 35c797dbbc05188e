// Sample runtime module: the object `nlx.Extensions.Sample` with four commands.
//
//   nlx.Extensions.Sample.echo(text)      answers its first argument as a string
//   nlx.Extensions.Sample.add(a, b, ...)  answers the sum of the arguments' leading integers
//   nlx.Extensions.Sample.getformId()     answers the calling form's id
//   nlx.Extensions.Sample.getpollCount()  answers how often the command thread polled
//
// Modules whose name begins with `nlx.Extensions.` are announced to scripts by the
// runtime, so a movie can call `nlx.Extensions.Sample.echo("hi")` without further set-up.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "nlx/sdk/form_base.h"
#include "nlx/sdk/function_method.h"
#include "nlx/sdk/module_exports.h"
#include "nlx/sdk/plugin_module.h"

namespace {

using Arguments = std::vector<std::u16string>;

// Answers are in value notation: strings in double quotes, numbers bare.
std::u16string quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

std::u16string decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The leading base-10 number of a text: white space and a sign allowed, none reads 0.
int64_t leadingInteger(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int64_t value = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < (int64_t{1} << 40)) {
    value = value * 10 + (text[i++] - u'0');
  }
  return negative ? -value : value;
}

class SampleModule : public nlx::sdk::PluginModule {
 public:
  SampleModule() : PluginModule(u"nlx", u"1.0.0", u"nlx.Extensions.Sample") {}

  bool registerMethods() override {
    addMethod(new nlx::sdk::FunctionMethod(u"echo", [](nlx::sdk::FormBase&, const Arguments& arguments) {
      return quoted(arguments.empty() ? std::u16string() : arguments[0]);
    }));
    addMethod(new nlx::sdk::FunctionMethod(u"add", [](nlx::sdk::FormBase&, const Arguments& arguments) {
      int64_t sum = 0;
      for (const auto& argument : arguments) sum += leadingInteger(argument);
      return decimal(sum);
    }));
    addMethod(new nlx::sdk::FunctionMethod(
        u"getformId", [](nlx::sdk::FormBase& form, const Arguments&) { return decimal(form.getId()); }));
    // The command thread and the window thread both touch the counter: it is atomic.
    addMethod(new nlx::sdk::FunctionMethod(
        u"getpollCount", [this](nlx::sdk::FormBase&, const Arguments&) { return decimal(pollCount_.load()); }));
    return true;
  }

  void poll() override { ++pollCount_; }

 private:
  std::atomic<int64_t> pollCount_{0};
};

SampleModule sampleModule;

}  // namespace

NLX_MODULE_EXPORT int32_t NLX_MODULE_CALL GetNumPlugins() { return 1; }

NLX_MODULE_EXPORT nlx::sdk::PluginModule* NLX_MODULE_CALL GetPluginInstance(int32_t index) {
  return index == 0 ? &sampleModule : nullptr;
}
