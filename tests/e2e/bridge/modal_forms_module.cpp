// A runtime module for the end-to-end proof of modal forms: the object `nlx.Forms` with
// the three commands a form movie needs to show another form modally. The runtime does
// not carry a forms module of its own, so this one stands where a project's would.
//
//   nlx.Forms.<name>.ready()      the form <name> introduces itself (its movie calls it)
//   nlx.Forms.<name>.showModal()  shows <name> modally and answers its modal result;
//                                 null while <name> has not introduced itself
//   nlx.Forms.<name>.isModal()    true while <name> is shown modally
//   nlx.Forms.<name>.isVisible()  whether <name>'s window is visible; null while unknown
//
// Form commands carry the form's name as their first argument (the script library puts
// it in front), so `arguments[0]` names the form in every command.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nlx/sdk/form_base.h"
#include "nlx/sdk/function_method.h"
#include "nlx/sdk/module_exports.h"
#include "nlx/sdk/plugin_module.h"

namespace {

using Arguments = std::vector<std::u16string>;

class ModalFormsModule : public nlx::sdk::PluginModule {
 public:
  ModalFormsModule() : PluginModule(u"nlx", u"1.0.0", u"nlx.Forms") {}

  bool registerMethods() override {
    addMethod(new nlx::sdk::FunctionMethod(u"ready", [this](nlx::sdk::FormBase& form, const Arguments&) {
      forms_[form.name] = &form;
      return std::u16string(u"true");
    }));
    addMethod(new nlx::sdk::FunctionMethod(u"isModal", [this](nlx::sdk::FormBase& form, const Arguments&) {
      return std::u16string(modalForm_ == &form ? u"true" : u"false");
    }));
    addMethod(new nlx::sdk::FunctionMethod(u"isVisible", [this](nlx::sdk::FormBase&, const Arguments& arguments) {
      auto found = arguments.empty() ? forms_.end() : forms_.find(arguments[0]);
      if (found == forms_.end()) return std::u16string(u"null");
      return std::u16string(found->second->isVisible() ? u"true" : u"false");
    }));
    addMethod(new nlx::sdk::FunctionMethod(u"showModal", [this](nlx::sdk::FormBase&, const Arguments& arguments) {
      if (arguments.empty()) return std::u16string(u"null");
      auto found = forms_.find(arguments[0]);
      if (found == forms_.end() || modalForm_ != nullptr) return std::u16string(u"null");
      modalForm_ = found->second;
      const std::u16string result = found->second->showModal();
      modalForm_ = nullptr;
      return u"\"" + result + u"\"";
    }));
    return true;
  }

  void poll() override {}

 private:
  // Touched by commands only, which all run on the window thread.
  std::map<std::u16string, nlx::sdk::FormBase*> forms_;
  nlx::sdk::FormBase* modalForm_ = nullptr;
};

ModalFormsModule modalFormsModule;

}  // namespace

NLX_MODULE_EXPORT int32_t NLX_MODULE_CALL GetNumPlugins() { return 1; }

NLX_MODULE_EXPORT nlx::sdk::PluginModule* NLX_MODULE_CALL GetPluginInstance(int32_t index) {
  return index == 0 ? &modalFormsModule : nullptr;
}
