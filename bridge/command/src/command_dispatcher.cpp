#include "nlx/bridge/command_dispatcher.h"

#include <cstdio>

#include "nlx/bridge/leading_integer.h"
#include "nlx/wire/argument_block.h"
#include "nlx/wire/command_request.h"
#include "nlx/wire/descriptions.h"
#include "nlx/wire/result_encoding.h"

namespace nlx {

namespace {

constexpr char16_t kErrorCaption[] = u"RUNTIME ERROR";

// At least six digits, zero padded: the first probe answers 000000.
std::u16string sixDigits(uint32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06lu", static_cast<unsigned long>(value));
  return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

}  // namespace

std::u16string CommandDispatcher::handleFlashCall(std::u16string_view request) {
  const wire::CommandRequest parts = wire::splitCommandRequest(request);
  return dispatchCommand(parts.name, parts.formIdText, parts.block);
}

std::u16string CommandDispatcher::dispatchCommand(std::u16string_view name, std::u16string_view formIdText,
                                                  std::u16string_view block) {
  if (traceSink_) {
    std::u16string line(name);
    line.append(u" - ").append(block).append(u"\n");
    traceSink_(line);
  }

  std::u16string result;
  if (name == u"nlx.hasEI") {
    result = sixDigits(probeCounter_.fetch_add(1));
  } else if (name == u"nlx.initialise") {
    result = describeApi();
  } else if (name == u"nlx.initforms") {
    result = describeForms(leadingInteger(formIdText));
  } else if (name == u"nlx.initppsv") {
    result = u"invalid";
  } else if (name == u"nlx.flash9ready") {
    if (FormBase* form = findForm(leadingInteger(formIdText))) form->scriptVersion3 = true;
  } else {
    result = runModuleCommand(name, formIdText, block);
  }
  return wire::encodeResult(result);
}

std::u16string CommandDispatcher::runModuleCommand(std::u16string_view name, std::u16string_view formIdText,
                                                   std::u16string_view block) {
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  const std::u16string moduleName(name.substr(0, dot));
  const std::u16string methodName(name.substr(dot + 1));

  PluginModule* module = nullptr;
  {
    std::lock_guard<std::mutex> hold(modulesLock_);
    auto found = modules_.find(moduleName);
    if (found == modules_.end()) {
      module = nullptr;
    } else if (found->second == nullptr) {
      return {};  // an entry without a module answers empty, silently
    } else {
      module = found->second;
    }
  }
  if (module == nullptr) {
    showError(u"Error: couldn't locate runtime module: " + moduleName);
    return {};
  }

  // The method map belongs to the module and changes only on the window thread.
  auto method = module->methods.find(methodName);
  if (method == module->methods.end() || method->second == nullptr) {
    showError(u"Error: couldn't locate method '" + methodName + u"' in runtime module: " + moduleName);
    return {};
  }

  const std::vector<std::u16string> arguments = wire::decodeArguments(block);
  FormBase* form = findForm(leadingInteger(formIdText));
  if (form == nullptr) return {};  // a closed or unknown form runs nothing
  const char16_t* answer = method->second->invoke(form, arguments);
  return answer != nullptr ? std::u16string(answer) : std::u16string();
}

void CommandDispatcher::showError(const std::u16string& text) const {
  if (errorBox_) errorBox_(text, kErrorCaption);
}

void CommandDispatcher::registerForm(int32_t id, FormBase* form) {
  std::lock_guard<std::mutex> hold(formsLock_);
  forms_.emplace(id, form);
}

bool CommandDispatcher::unregisterForm(int32_t id) {
  std::lock_guard<std::mutex> hold(formsLock_);
  return forms_.erase(id) != 0;
}

FormBase* CommandDispatcher::findForm(int32_t id) const {
  std::lock_guard<std::mutex> hold(formsLock_);
  auto found = forms_.find(id);
  return found != forms_.end() ? found->second : nullptr;
}

FormBase* CommandDispatcher::findFormByName(std::u16string_view name) const {
  std::lock_guard<std::mutex> hold(formsLock_);
  for (const auto& [id, form] : forms_) {
    if (form != nullptr && form->name == name) return form;
  }
  return nullptr;
}

std::vector<int32_t> CommandDispatcher::formIds() const {
  std::lock_guard<std::mutex> hold(formsLock_);
  std::vector<int32_t> ids;
  for (const auto& entry : forms_) ids.push_back(entry.first);
  return ids;
}

void CommandDispatcher::registerModule(const std::u16string& fullName, PluginModule* module) {
  std::lock_guard<std::mutex> hold(modulesLock_);
  modules_.emplace(fullName, module);
}

bool CommandDispatcher::unregisterModule(std::u16string_view fullName, const PluginModule* module) {
  std::lock_guard<std::mutex> hold(modulesLock_);
  auto found = modules_.find(fullName);
  if (found == modules_.end() || found->second != module) return false;
  modules_.erase(found);
  return true;
}

bool CommandDispatcher::hasModule(std::u16string_view fullName) const {
  std::lock_guard<std::mutex> hold(modulesLock_);
  return modules_.find(fullName) != modules_.end();
}

PluginModule* CommandDispatcher::findModule(std::u16string_view fullName) const {
  std::lock_guard<std::mutex> hold(modulesLock_);
  auto found = modules_.find(fullName);
  return found != modules_.end() ? found->second : nullptr;
}

std::vector<std::pair<std::u16string, PluginModule*>> CommandDispatcher::modules() const {
  std::lock_guard<std::mutex> hold(modulesLock_);
  return {modules_.begin(), modules_.end()};
}

void CommandDispatcher::pollModules() {
  if (!isReady()) return;
  // Poll from a copy, so a slow poll() never holds up a command's module lookup.
  for (const auto& [name, module] : modules()) {
    if (module != nullptr) module->poll();
  }
}

std::u16string CommandDispatcher::describeApi() const { return apiDescriber_ ? apiDescriber_() : std::u16string(); }

std::u16string CommandDispatcher::describeForms(int32_t askingFormId) const {
  std::vector<wire::FormListEntry> entries;
  {
    std::lock_guard<std::mutex> hold(formsLock_);
    for (const auto& [id, form] : forms_) {
      if (form == nullptr) continue;
      entries.push_back({form->name, form->transparent, id == askingFormId});
    }
  }
  return wire::formatFormList(entries);
}

void CommandDispatcher::clearRegistries() {
  {
    std::lock_guard<std::mutex> hold(modulesLock_);
    modules_.clear();
  }
  std::lock_guard<std::mutex> hold(formsLock_);
  forms_.clear();
}

}  // namespace nlx
