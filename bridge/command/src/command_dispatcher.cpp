#include "nlx/bridge/command_dispatcher.h"

#include <cstdio>
#include <deque>

#include "nlx/bridge/leading_integer.h"
#include "nlx/wire/argument_block.h"
#include "nlx/wire/command_request.h"
#include "nlx/wire/descriptions.h"
#include "nlx/wire/result_encoding.h"

namespace nlx::bridge {

namespace {

constexpr char16_t kErrorCaption[] = u"RUNTIME ERROR";

// At least six digits, zero padded: the first probe answers 000000.
std::u16string sixDigits(uint32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06lu", static_cast<unsigned long>(value));
  return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

// What a thread keeps between its commands so that the usual command allocates nothing
// of its own: the key for the method map (whose keys are strings, not views) and the
// argument lists, whose strings keep their capacity. A method may let another command
// run on the same thread before it returns (a message box pumps messages, and the movie
// may call again), so every nesting depth has a list of its own; a deque keeps the
// outer lists in place while inner depths are added.
struct CommandScratch {
  std::u16string methodKey;
  std::deque<std::vector<std::u16string>> argumentLists;
  size_t depth = 0;
};

thread_local CommandScratch t_scratch;

// Characters of argument storage a thread keeps between commands at one depth.
constexpr size_t kLargestKeptArguments = 1 << 16;

// The argument list of the command running at this depth, released on return.
class ScratchArguments {
 public:
  ScratchArguments() : scratch_(t_scratch) {
    if (scratch_.depth == scratch_.argumentLists.size()) scratch_.argumentLists.emplace_back();
    list_ = &scratch_.argumentLists[scratch_.depth++];
  }
  ~ScratchArguments() {
    --scratch_.depth;
    // A command with a huge argument (a long text to print) does not leave its storage
    // held by the thread for good.
    size_t held = 0;
    for (const auto& argument : *list_) held += argument.capacity();
    if (held > kLargestKeptArguments) std::vector<std::u16string>().swap(*list_);
  }
  ScratchArguments(const ScratchArguments&) = delete;
  ScratchArguments& operator=(const ScratchArguments&) = delete;
  std::vector<std::u16string>& list() { return *list_; }

 private:
  CommandScratch& scratch_;
  std::vector<std::u16string>* list_;
};

}  // namespace

std::u16string CommandDispatcher::handleFlashCall(std::u16string_view request) {
  const wire::CommandRequest parts = wire::splitCommandRequest(request);
  return dispatchCommand(parts.name, parts.formIdText, parts.block);
}

std::u16string CommandDispatcher::dispatchCommand(std::u16string_view name, std::u16string_view formIdText,
                                                  std::u16string_view block) {
  if (traceSink_ && (!traceWanted_ || traceWanted_())) {
    std::u16string line(name);
    line.append(u" - ").append(block).append(u"\n");
    traceSink_(line);
  }

  std::u16string answer;
  std::u16string result;
  if (name == u"nlx.hasEI") {
    result = sixDigits(probeCounter_.fetch_add(1));
  } else if (name == u"nlx.initialise") {
    result = describeApi();
  } else if (name == u"nlx.initforms") {
    result = describeForms(formIdOfText(formIdText));
  } else if (name == u"nlx.initppsv") {
    result = u"invalid";
  } else if (name == u"nlx.flash9ready") {
    if (sdk::FormBase* form = findForm(formIdOfText(formIdText))) form->scriptVersion3 = true;
  } else {
    runModuleCommand(name, formIdText, block, answer);
    return answer;
  }
  wire::appendEncodedResult(answer, result);
  return answer;
}

void CommandDispatcher::runModuleCommand(std::u16string_view name, std::u16string_view formIdText,
                                         std::u16string_view block, std::u16string& answer) {
  const auto answerEmpty = [&answer] { wire::appendEncodedResult(answer, {}); };
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return answerEmpty();
  const std::u16string_view moduleName = name.substr(0, dot);
  const std::u16string_view methodName = name.substr(dot + 1);

  sdk::PluginModule* module = nullptr;
  {
    std::lock_guard<std::mutex> hold(modulesLock_);
    auto found = modules_.find(moduleName);
    if (found == modules_.end()) {
      module = nullptr;
    } else if (found->second == nullptr) {
      return answerEmpty();  // an entry without a module answers empty, silently
    } else {
      module = found->second;
    }
  }
  if (module == nullptr) {
    showError(u"Error: couldn't locate runtime module: " + std::u16string(moduleName));
    return answerEmpty();
  }

  // The method map belongs to the module and changes only on the window thread. Its
  // keys are strings: the name is looked up through this thread's key, which keeps
  // its capacity from one command to the next. Nothing runs between filling the key
  // and the lookup, so a nested command cannot disturb it.
  sdk::PluginMethod* method = nullptr;
  {
    std::u16string& key = t_scratch.methodKey;
    key.assign(methodName);
    auto found = module->methods.find(key);
    if (found != module->methods.end()) method = found->second;
  }
  if (method == nullptr) {
    showError(u"Error: couldn't locate method '" + std::u16string(methodName) + u"' in runtime module: " +
              std::u16string(moduleName));
    return answerEmpty();
  }

  ScratchArguments arguments;
  wire::decodeArgumentsInto(block, arguments.list());
  sdk::FormBase* form = findForm(formIdOfText(formIdText));
  if (form == nullptr) return answerEmpty();  // a closed or unknown form runs nothing
  // The method keeps its answer until its next call: encode it from there, uncopied.
  const char16_t* result = method->invoke(form, arguments.list());
  wire::appendEncodedResult(answer, result != nullptr ? std::u16string_view(result) : std::u16string_view());
}

void CommandDispatcher::showError(const std::u16string& text) const {
  if (errorBox_) errorBox_(text, kErrorCaption);
}

void CommandDispatcher::FormTable::add(uint32_t id, sdk::FormBase* form) {
  std::lock_guard<std::mutex> hold(lock_);
  forms_.emplace(id, form);
}

bool CommandDispatcher::FormTable::remove(uint32_t id) {
  std::lock_guard<std::mutex> hold(lock_);
  return forms_.erase(id) != 0;
}

void CommandDispatcher::FormTable::clear() {
  std::lock_guard<std::mutex> hold(lock_);
  forms_.clear();
}

sdk::FormBase* CommandDispatcher::FormTable::findForm(uint32_t id) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = forms_.find(id);
  return found != forms_.end() ? found->second : nullptr;
}

std::vector<std::pair<uint32_t, sdk::FormBase*>> CommandDispatcher::FormTable::reachableForms() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::pair<uint32_t, sdk::FormBase*>> entries;
  for (const auto& entry : forms_) {
    if (entry.second != nullptr) entries.push_back(entry);
  }
  return entries;
}

void CommandDispatcher::registerForm(uint32_t id, sdk::FormBase* form) { ownForms_.add(id, form); }

bool CommandDispatcher::unregisterForm(uint32_t id) { return ownForms_.remove(id); }

void CommandDispatcher::useFormDirectory(const FormDirectory* directory) {
  forms_.store(directory != nullptr ? directory : &ownForms_);
}

sdk::FormBase* CommandDispatcher::findForm(uint32_t id) const { return forms_.load()->findForm(id); }

sdk::FormBase* CommandDispatcher::findFormByName(std::u16string_view name) const {
  for (const auto& [id, form] : forms_.load()->reachableForms()) {
    if (form->name == name) return form;
  }
  return nullptr;
}

std::vector<uint32_t> CommandDispatcher::formIds() const {
  std::vector<uint32_t> ids;
  for (const auto& entry : forms_.load()->reachableForms()) ids.push_back(entry.first);
  return ids;
}

void CommandDispatcher::registerModule(const std::u16string& fullName, sdk::PluginModule* module) {
  std::lock_guard<std::mutex> hold(modulesLock_);
  modules_.emplace(fullName, module);
}

bool CommandDispatcher::unregisterModule(std::u16string_view fullName, const sdk::PluginModule* module) {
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

sdk::PluginModule* CommandDispatcher::findModule(std::u16string_view fullName) const {
  std::lock_guard<std::mutex> hold(modulesLock_);
  auto found = modules_.find(fullName);
  return found != modules_.end() ? found->second : nullptr;
}

std::vector<std::pair<std::u16string, sdk::PluginModule*>> CommandDispatcher::modules() const {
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

std::u16string CommandDispatcher::describeForms(uint32_t askingFormId) const {
  std::vector<wire::FormListEntry> entries;
  for (const auto& [id, form] : forms_.load()->reachableForms())
    entries.push_back({form->name, form->transparent, id == askingFormId});
  return wire::formatFormList(entries);
}

void CommandDispatcher::clearRegistries() {
  {
    std::lock_guard<std::mutex> hold(modulesLock_);
    modules_.clear();
  }
  ownForms_.clear();
}

}  // namespace nlx::bridge
